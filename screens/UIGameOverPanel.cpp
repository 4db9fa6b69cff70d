/*
 * Judges the battle by which fighter died, shows and reports the outcome, and leads back to the
 * home screen. Open must store the fighter before Start, because Start calls gameOver, which reads
 * it. gameOver settles win or loss and passes it to endAnim for the award and the banner. homeBtn
 * advances the level, brings up the next screens and leaves the actual closing to a delayed call,
 * so this panel and the battle screen stay open a little longer, scaled to nothing.
 */
#include "screens/UIGameOverPanel.h"

#include "battle/Actor.h"
#include "data/DataComponent.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/SoundConfig.h"
#include "framework/audio/SoundPlayer.h"
#include "framework/core/GameEntity.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "framework/ui/UIComponent.h"
#include "platform/assets/Sprite.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITweens.h"
#include "screens/StoryType.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIGameOverPanel, LW::BaseUI);

namespace {

void PlayOnce(const std::string& clip) {
    if (GameEntity::Audio())
        if (SoundPlayer* sound = GameEntity::Audio()->SPlayer.get()) sound->PlaySound(clip, false);
}

// A null component is ignored, so callers need not test their widgets. A scale of 0 hides an
// object without deactivating it.
void Scale(gd::Component* c, float s) {
    if (c) c->transform()->localScale({s, s, 1});
}

}  // namespace

void UIGameOverPanel::Open(std::vector<std::any> objs) {
    if (objs.size() >= 1) {
        // The cast needs the static type Actor*; a Player* or Monster* stored in the std::any
        // would not match, and actor would stay unset.
        if (auto* a = std::any_cast<Actor*>(&objs[0])) actor = gd::Ref<Actor>(*a);
    }
    if (objs.size() >= 2) {
        if (auto* p = std::any_cast<UIBattleScenePanel*>(&objs[1]))
            scenePanel = gd::Ref<UIBattleScenePanel>(*p);
    }
}

void UIGameOverPanel::Start() {
    home_btn = GetObj<gd::Button>("home_btn");
    win_tog = GetObj<gd::Toggle>("win_tog");
    lose_tog = GetObj<gd::Toggle>("lose_tog");
    Sksucces = GetObj<gd::RectTransform>("Sksucces");
    Sklose = GetObj<gd::RectTransform>("Sklose");
    equipLight = GetObj<gd::RectTransform>("equipLight");
    equip = GetObj<gd::Image>("equip");
    // Comes after the lookups above because gameOver and endAnim use those widgets.
    gameOver();
    gd::Ref<UIGameOverPanel> self(this);
    if (gd::Button* btn = home_btn.get())
        btn->onClick.AddListener([self] {
            if (self) self->homeBtn();
        });
}

void UIGameOverPanel::gameOver() {
    gd::Toggle* win = win_tog.get();
    gd::Toggle* lose = lose_tog.get();
    // Both toggles are needed: if either is missing, the method ends before the sound, the
    // animation and the analytics event.
    if (!win || !lose) return;
    Actor* dead = actor.get();
    if (!dead)
        gd::Debug::LogError("UIGameOverPanel: no fighter was given; the battle counts as lost");
    // The battle is won when the dead fighter is someone other than the player. With no fighter at
    // all it is a loss.
    won_ = dead && dead->actorType != ActorType::Player;
    if (won_) {
        win->isOn(true);
        PlayOnce(SoundConfig::win);
    } else {
        lose->isOn(true);
        PlayOnce(SoundConfig::lose);
    }
    endAnim(won_);

    // The gear to report is the player's. After a win the dead fighter is the opponent, so the
    // player is reached through the actor it is locked on; after a loss the dead fighter is the
    // player.
    Actor* player = dead ? (won_ ? dead->_LockActor() : dead) : nullptr;
    equipID = player ? player->equipID() : std::vector<int>{};
    auto id = [this](size_t i) {
        // Missing positions are reported as "0": gear {3, 7} is sent as "3", "7", "0", "0".
        return i < equipID.size() ? std::to_string(equipID[i]) : std::string("0");
    };
    DataComponent* data = GameEntity::Data();
    if (auto* google = GameEntity::Google())
        google->AnalyticsLogEvent("EndLevel",
                                  {{"gameover", won_ ? "win" : "lose"},
                                   {"level", std::to_string(data ? data->ChangeLevel() : 0)},
                                   {"equipid_1", id(0)},
                                   {"equipid_2", id(1)},
                                   {"equipid_3", id(2)},
                                   {"equipid_4", id(3)}});
}

void UIGameOverPanel::endAnim(bool IsWin) {
    if (auto* shade = GetComponent<gd::Image>()) {
        shade->SetAlpha(0);
        gd::DOFade(shade, 0.8f, 0.5f);
    }
    // Both start at zero size. The light comes back below only if the level has an award, and the
    // button grows in at the end of this method.
    Scale(equipLight.get(), 0);
    Scale(home_btn.get(), 0);

    DataComponent* data = GameEntity::Data();
    const monsterData* row = data ? data->ChangeMonster() : nullptr;
    // award is null when there is no monster row, when its award id is 0 or when the table lacks
    // that id. The last case is the one logged below.
    const resData* award =
        row && row->get_res_id != 0 && data ? data->ResData.Find(row->get_res_id) : nullptr;
    if (row && row->get_res_id != 0) {
        // A lost battle shows the award it did not win: no glow, greyed, at rest.
        Scale(equipLight.get(), 1);
        if (gd::RectTransform* light = equipLight.get())
            if (auto* glow = light->GetComponent<gd::Image>()) glow->enabled(IsWin);
        if (gd::Image* icon = equip.get()) {
            icon->color(IsWin ? gd::Color::white() : LostAwardTint);
            // The icon stays hidden until its sprite has loaded, so neither an earlier nor an
            // empty picture shows. If loading fails it remains hidden.
            icon->gameObject()->SetActive(false);
            if (award) {
                // The load can finish after the panel is gone, so the handler keeps a Ref and
                // tests it.
                gd::Ref<gd::Image> ref(icon);
                auto handle = gd::Addressables::LoadAssetAsync<gd::Sprite>("Bundle/Equip/" +
                                                                           award->icon_na + ".png");
                handle.Completed([ref](gd::AssetHandle<gd::Sprite> h) {
                    // The result is taken before the handle is released, and the release stands
                    // ahead of the early return so that it happens on both paths.
                    auto sprite = h.Result();
                    gd::Addressables::Release(h);
                    gd::Image* image = ref.get();
                    if (!image || !sprite) return;
                    image->SetSprite(*sprite);
                    image->gameObject()->SetActive(true);
                    // The native size comes from the sprite, so this has to follow SetSprite.
                    image->SetNativeSize();
                });
            } else {
                gd::Debug::LogError("UIGameOverPanel: the award " +
                                    std::to_string(row->get_res_id) + " is not in the gear table");
            }
            if (IsWin) {
                // A won award pulses between 2 and 1.5 times its size, half a second each way. The
                // loop count of -1 means it has no end of its own; homeBtn stops it.
                icon->transform()->localScale({2, 2, 0});
                gd::DOScale(icon->transform(), gd::Vector3{1.5f, 1.5f, 0}, 0.5f)
                    ->SetLoops(-1, gd::LoopType::Yoyo)
                    ->SetUpdate(true);
            } else {
                icon->transform()->localScale({1.5f, 1.5f, 0});
            }
        }
    }

    if (gd::RectTransform* banner = (IsWin ? Sksucces : Sklose).get()) {
        banner->localScale({0, 0, 1});
        gd::DOScale(banner, 1.0f, 0.4f);
        if (auto* skeleton = banner->gameObject()->GetComponent<gd::SkeletonGraphic>())
            if (auto* state = skeleton->state()) {
                state->SetAnimation(0, "show", false);
                // Queued behind "show" on the same track, so the banner plays its entrance once
                // and then loops "idle".
                state->AddAnimation(0, "idle", true, 0);
            }
    }
    // With the delay of 1 s and the growth of 0.5 s, the button reaches full size 1.5 s after the
    // screen starts, later than the banner and the fade.
    if (gd::Button* btn = home_btn.get()) gd::DOScale(btn->transform(), 1.0f, 0.5f)->SetDelay(1.0f);
}

void UIGameOverPanel::homeBtn() {
    if (Actor* a = actor.get()) {
        // Both fighters leave their battle poses; the survivor is reached through the dead
        // fighter's lock.
        a->ChangeStandState();
        if (Actor* other = a->_LockActor()) other->ChangeStandState();
    }
    if (gd::Image* icon = equip.get()) gd::DOKill(icon->transform());
    DataComponent* data = GameEntity::Data();
    // The level moves on before ChangeLevel is read for the story below, so that story belongs to
    // the new level. The analytics event was sent earlier, with the level just played.
    if (data) data->GainLevel();
    if (auto* google = GameEntity::Google()) StartCoroutine(google->OpenReview());
    // Both screens vanish at once at scale 0 but stay open until the delayed call hides them.
    if (UIBattleScenePanel* battle = scenePanel.get()) Scale(battle, 0);
    Scale(this, 0);
    UIComponent* ui = GameEntity::UI();
    if (ui) {
        // No callback is passed, so nothing here waits for the story; the home screen is requested
        // straight after it.
        ui->Show<UIDialogSystemPanel>(StoryType::b, (data ? data->ChangeLevel() : 0) % 20000);
        ui->Show<UIPlayerModelInfoPanel>();
    }
    if (auto* bus = GameEntity::Event()) bus->Run(EventId::BattleResult());

    gd::Ref<UIGameOverPanel> self(this);
    gd::DOTween::DelayedCall(
        CloseDelaySeconds,
        [self] {
            UIGameOverPanel* panel = self.get();
            if (!panel) return;
            // The scales are restored before hiding, or a panel shown again would still have zero
            // size. The Ref test above covers a panel that went away during the delay.
            if (UIBattleScenePanel* battle = panel->scenePanel.get()) Scale(battle, 1);
            Scale(panel, 1);
            if (UIComponent* ui = GameEntity::UI()) {
                ui->Hide<UIGameOverPanel>();
                ui->Hide<UIBattleScenePanel>();
            }
        },
        false);
}

}  // namespace LW
