/*
 * Carries a fight from the worn gear to the result screen. Open stores the gear ids and Start
 * reads them to dress the player's fighter, so Open has to run first. Start also hooks the
 * fighters' hurt and death callbacks to the bars and to UpdateDead, then asks for the story, whose
 * closing callback leads into StarAwait. A death starts a coroutine that ends by raising a flag,
 * and Update polls that flag to open the result screen. The callbacks hold a gd::Ref and test it
 * before use, because they can fire after the panel is gone.
 */
#include "screens/UIBattleScenePanel.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "battle/Actor.h"
#include "battle/ActorDressing.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "data/DataComponent.h"
#include "data/Language.h"
#include "equipment/Equip.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/MusicConfig.h"
#include "framework/audio/MusicPlayer.h"
#include "framework/audio/SoundConfig.h"
#include "framework/audio/SoundPlayer.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "platform/engine/Debug.h"
#include "platform/render/TextureCache.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "screens/StoryType.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIBattleScenePanel, LW::BaseUI);

namespace {

// Without a data component the level counts as 0, so the story lookup and the label still get a
// number ("LV. 000").
int SavedLevel() {
    DataComponent* data = GameEntity::Data();
    return data ? data->ChangeLevel() : 0;
}

// A null equip is left out of the result, and WornInPartOrder treats an absent part as bare.
template <class Map>
std::map<std::string, int> IdsOf(const Map& m) {
    std::map<std::string, int> out;
    for (const auto& [part, equip] : m)
        if (equip) out[part] = equip->ID();
    return out;
}

}  // namespace

void UIBattleScenePanel::Open(std::vector<std::any> objs) {
    if (GameEntity::Audio())
        if (MusicPlayer* music = GameEntity::Audio()->MPlayer.get())
            music->PlayMusic(MusicConfig::BGBattle);
    gd::Debug::Log("Open");
    if (objs.empty()) return;
    // The pointer form of any_cast gives null on a mismatch instead of throwing, so the two map
    // types can be tried in turn. The match is on the exact type: a std::unordered_map with the
    // same contents would end in the error branch, and equipID would stay as it was.
    if (auto* ids = std::any_cast<std::map<std::string, int>>(&objs[0]))
        equipID = *ids;
    else if (auto* equips = std::any_cast<std::map<std::string, Equip*>>(&objs[0]))
        equipID = IdsOf(*equips);
    else
        gd::Debug::LogError(
            "UIBattleScenePanel: argument 0 is not a map of worn gear; the fighter fights bare");
}

void UIBattleScenePanel::Start() {
    gd::Debug::Log("Start");
    player = GetObj<Player>("Player");
    monster = GetObj<Monster>("Monster");
    xuetiao_white_left = GetObj<gd::Image>("xuetiao_white_left");
    xuetiao_bule_left = GetObj<gd::Image>("xuetiao_bule_left");
    xuetiao_white_right = GetObj<gd::Image>("xuetiao_white_right");
    xuetiao_red_right = GetObj<gd::Image>("xuetiao_red_right");
    startAnimation = GetObj<gd::SkeletonGraphic>("startAnimation");
    level_text = GetObj<gd::Text>("level_text");

    gd::Ref<UIBattleScenePanel> self(this);
    if (Player* p = player.get()) {
        // The gear goes in before HoldPictures runs, because that method collects its pictures
        // from the skins on the fighters' skeletons.
        p->UpdateSkinIds(WornInPartOrder());
        p->HurtAction([self](float hp, float maxhp) {
            if (self) self->UpdatePlayerLifebar(hp, maxhp);
        });
        p->DeadAction([self](Actor* a) {
            if (self) self->UpdateDead(a);
        });
    }
    if (Monster* m = monster.get()) {
        m->HurtAction([self](float hp, float maxhp) {
            if (self) self->UpdateMonsterLifebar(hp, maxhp);
        });
        m->DeadAction([self](Actor* a) {
            if (self) self->UpdateDead(a);
        });
    }
    // Holding comes before StartGame, so the pictures are requested ahead of the story and the
    // countdown.
    HoldPictures();
    StartGame();
    setlevelText();
}

std::vector<int> UIBattleScenePanel::WornInPartOrder() const {
    // The map keeps no wearing order; the skins' composition order is the one the result
    // screen's report follows too.
    std::vector<int> ids;
    // Parts that are absent or have id 0 are skipped without leaving a gap. With head 3, arm 0 and
    // leg 7 the result is {3, 7}, so a position in the list does not tell which part the id
    // belongs to.
    for (const char* part : {"head", "body", "arm", "leg"}) {
        auto it = equipID.find(part);
        if (it != equipID.end() && it->second != 0) ids.push_back(it->second);
    }
    return ids;
}

void UIBattleScenePanel::HoldPictures() {
    // Earlier holds are given back first: held_ is overwritten at the end, and the old addresses
    // would otherwise stay held with no record left to release them by.
    UnholdPictures();
    // A set, because several attachments or images can share one picture. Each address is then
    // held once and matches the single Unhold it gets later.
    std::set<std::string> pictures;
    auto addSkin = [&](const gd::Skin* skin) {
        if (!skin) return;
        for (const auto& [slot, attachments] : skin->entries())
            for (const auto& [name, attachment] : attachments)
                if (attachment && !attachment->image.empty()) pictures.insert(attachment->image);
    };
    for (Actor* fighter : {static_cast<Actor*>(player.get()), static_cast<Actor*>(monster.get())})
        if (gd::Skeleton* sk = fighter ? ActorDressing::SkeletonOf(*fighter) : nullptr) {
            // Both the skeleton's own skin and the data's default skin are walked, since an
            // attachment may come from either.
            addSkin(&sk->skin());
            addSkin(sk->data().defaultSkin());
        }
    // Of the layout, what appears later (effects, the duel widget) and the bars that are cut
    // as they fill; a picture shown from the first frame at one size (the background, the
    // plates) is drawn from its copy, made then, and needs no full-size pixels.
    for (gd::Image* image : gameObject()->GetComponentsInChildren<gd::Image>(true))
        if (!image->sprite().empty() &&
            (!image->gameObject()->activeInHierarchy() || image->type == gd::ImageType::Filled))
            pictures.insert(image->sprite());
    for (const std::string& address : pictures) gd::Textures::Hold(address);
    held_.assign(pictures.begin(), pictures.end());
}

// Clearing the list makes a repeated call do nothing. That matters because Update releases the
// pictures before the result screen and OnDisable calls this again.
void UIBattleScenePanel::UnholdPictures() {
    for (const std::string& address : held_) gd::Textures::Unhold(address);
    held_.clear();
}

void UIBattleScenePanel::StartGame() {
    gd::SkeletonGraphic* anim = startAnimation.get();
    // A layout without its start animation still fights: the countdown is only not shown.
    if (!anim)
        gd::Debug::LogError(
            "battle screen: no start animation (startAnimation); the fight begins "
            "without its countdown");
    else if (auto* state = anim->state())
        state->ClearTracks();
    if (GameEntity::Audio())
        if (SoundPlayer* sound = GameEntity::Audio()->SPlayer.get())
            sound->PlaySound(SoundConfig::countdown, false);
    gd::Ref<UIBattleScenePanel> self(this);
    // Kept as a std::function<void()> because the dialogue panel looks for exactly that type, or a
    // plain function pointer, in its third argument.
    BattleAction = [self] {
        if (self) self->StarAwait();
    };
    // The remainder turns the stored level into the ordinal the story table is searched by: 20003
    // becomes 3. If no story matches, the dialogue hides itself and still runs the callback, so
    // the fight starts either way.
    if (auto* ui = GameEntity::UI())
        ui->Show<UIDialogSystemPanel>(StoryType::c, SavedLevel() % 20000, BattleAction);
}

// Reached through BattleAction once the story panel is hidden. Both fighters taunt, but only the
// player's IsAttack is set from here.
void UIBattleScenePanel::StarAwait() {
    if (Player* p = player.get()) p->ChangeTauntState();
    if (Monster* m = monster.get()) m->ChangeTauntState();
    gd::SkeletonGraphic* anim = startAnimation.get();
    gd::AnimationState* state = anim ? anim->state() : nullptr;
    if (!state) {
        // No countdown to wait for: the first blow comes as soon as the taunt is over.
        if (Player* p = player.get()) p->IsAttack = true;
        return;
    }
    gd::Ref<UIBattleScenePanel> self(this);
    // The animation does not loop, so Complete marks the end of the countdown, and only then may
    // the player's fighter strike.
    state->SetAnimation(1, "play", false)->Complete += [self](gd::TrackEntry&) {
        if (!self) return;
        if (Player* p = self->player.get()) p->IsAttack = true;
    };
}

void UIBattleScenePanel::SetBars(gd::Image* bar, gd::Image* trail, float hp, float maxhp) {
    // 30 of 120 gives 0.25. Health below zero is clamped to an empty bar, and a maximum of 0 gives
    // 0 instead of a division by zero.
    const float value = maxhp > 0 ? std::clamp(hp / maxhp, 0.0f, 1.0f) : 0.0f;
    if (bar) bar->fillAmount(value);
    if (trail) {
        // A second blow can land while the trail is still draining from the first. The old tween
        // is stopped so that two of them do not write the same fill.
        gd::DOKill(trail);
        gd::DOFillAmount(trail, value, TrailSeconds);
    }
}

void UIBattleScenePanel::UpdatePlayerLifebar(float hp, float maxhp) {
    SetBars(xuetiao_bule_left.get(), xuetiao_white_left.get(), hp, maxhp);
}

void UIBattleScenePanel::UpdateMonsterLifebar(float hp, float maxhp) {
    SetBars(xuetiao_red_right.get(), xuetiao_white_right.get(), hp, maxhp);
}

void UIBattleScenePanel::UpdateDead(Actor* actor) {
    // Kept as a Ref because Update reads it only after the delay and the advert step.
    tempActor = gd::Ref<Actor>(actor);
    StartCoroutine(AdvertAfterDeath());
}

gd::Routine UIBattleScenePanel::AdvertAfterDeath() {
    co_await gd::WaitForSeconds{AdvertDelaySeconds};
    gd::Ref<UIBattleScenePanel> self(this);
    auto done = [self] {
        // The advert service may answer from another thread: only the flag is set here.
        if (auto* p = self.get()) p->Isinteraction_Show = true;
    };
    // Without the service the flag is raised directly, so the result screen still opens.
    if (auto* google = GameEntity::Google())
        google->interaction_Show(done);
    else
        done();
}

// Picks up on the game's own update what the advert callback could only signal. The flag is
// lowered after Show, so one death opens one result screen.
void UIBattleScenePanel::Update() {
    if (!Isinteraction_Show) return;
    UnholdPictures();
    // UIGameOverPanel::Open casts to exactly Actor* and UIBattleScenePanel*, so the arguments must
    // keep these static types and this order.
    if (auto* ui = GameEntity::UI()) ui->Show<UIGameOverPanel>(tempActor.get(), this);
    Isinteraction_Show = false;
}

void UIBattleScenePanel::OnDisable() {
    UnholdPictures();
    for (gd::Image* bar : {xuetiao_white_left.get(), xuetiao_bule_left.get(),
                           xuetiao_white_right.get(), xuetiao_red_right.get()}) {
        if (!bar) continue;
        // The tween is stopped before the bar is refilled, or a trail still draining would pull it
        // away from full. All four bars are left at 1 for the next fight.
        gd::DOKill(bar);
        bar->fillAmount(1);
    }
}

void UIBattleScenePanel::setlevelText() {
    if (gd::Text* label = level_text.get()) label->text(Getleve());
}

std::string UIBattleScenePanel::LevelLabel(int levelNumber, bool nvl) {
    char digits[16];
    // %03d sets a minimum width, not a maximum: 20007 gives "007" and 21234 gives "1234". The
    // remainder has at most five characters, even with a minus sign on a small number, so the
    // buffer is ample.
    std::snprintf(digits, sizeof digits, "%03d", levelNumber % 20000);
    return std::string(nvl ? "NVL. " : "LV. ") + digits;
}

std::string UIBattleScenePanel::Getleve() {
    const gd::SystemLanguage language = Language::GetLanguage();
    return LevelLabel(SavedLevel(), language == gd::SystemLanguage::Portuguese ||
                                        language == gd::SystemLanguage::Spanish);
}

}  // namespace LW
