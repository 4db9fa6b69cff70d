/*
 * Runs one piece of gear on the board, from its table row to being worn. ChangeID stores the
 * cell's ids and calls setLook, which fills in the picture, bonuses and level lock. A second tap,
 * or a drop on the player, leads to WearOrAskForAdvert, which either wears the piece at once or
 * plays a rewarded video. The video's answer travels through the main thread into two flags that
 * Update acts on. Selecting and wearing are announced as events, so the panels that react to them
 * are not called directly.
 */
#include "equipment/Equip.h"

#include "data/DataComponent.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/SoundConfig.h"
#include "framework/core/GameEntity.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/assets/FieldBinding.h"
#include "platform/assets/Sprite.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/GoogleMobileorFirebaseComponent.h"

namespace LW {

GD_REGISTER_TYPE(LW::Equip, LW::Reference, gd::IBeginDragHandler, gd::IDragHandler,
                 gd::IEndDragHandler);
GD_REGISTER_FIELDS(LW::Equip, gd::Field("equipUI", &LW::Equip::equipUI),
                   gd::Field("Lock", &LW::Equip::Lock),
                   gd::Field("newEquipUI", &LW::Equip::newEquipUI));

namespace {

// Sorting orders of the icon's canvas: a dragged icon draws above the resting ones, and one that
// carries a guide step stays above both.
constexpr int kIconOrder = 2;
constexpr int kDraggedIconOrder = 4;
constexpr int kGuideIconOrder = 11;
// The label-table row of the unlock level under a padlock.
constexpr int UnlockLabelId = 25;

std::string Counter(int number, int count) {
    return std::to_string(number) + "/" + std::to_string(count);
}

int SavedLevel() {
    DataComponent* data = GameEntity::Data();
    return data ? data->ChangeLevel() : 0;
}

// The label of the level that unlocks a piece ("LV. 12"), from the label table of the game's
// language.
std::string UnlockLabel(int levelId) {
    // Used as it stands when the label table has no row for the text.
    std::string label = "LV. {0}";
    if (DataComponent* data = GameEntity::Data())
        if (const localData* row = data->LocalData.Find(UnlockLabelId)) label = row->content;
    // Only the remainder is shown: 20012 gives "12", and a plain 12 stays "12".
    const std::string number = std::to_string(levelId % 20000);
    if (const size_t at = label.find("{0}"); at != std::string::npos)
        return label.replace(at, 3, number);
    // A label without the placeholder still shows the level, added at its end.
    return label + " " + number;
}

// An index outside the list is ignored and the list never grows. The sign is tested first because
// a negative index would turn into a huge unsigned one.
void SetSaved(std::vector<int32_t>& list, int index, int value) {
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        list[static_cast<size_t>(index)] = value;
}

}  // namespace

gd::Text* Equip::AdCountText() const {
    return adCountText_.get();
}
void Equip::AdCountText(gd::Text* t) {
    adCountText_ = t;
}
gd::GameObject* Equip::AdBox() const {
    return adBox_.get();
}
void Equip::AdBox(gd::GameObject* go) {
    adBox_ = go;
}
gd::Transform* Equip::Parent() const {
    return parent_.get();
}
void Equip::Parent(gd::Transform* t) {
    parent_ = t;
}

// True means the piece can be used, the reverse of what the name suggests: setLook passes false
// for a piece locked by level, and the tap and drag handlers return early on false. The image's
// raycast target follows the flag, so a locked icon takes no touches.
void Equip::IsLock(bool v) {
    islock = v;
    if (gd::Image* icon = GetComponentInChildren<gd::Image>(true)) icon->raycastTarget(v);
}

// Once no more adverts are needed the box is hidden and its label is left alone; until then the
// label shows the new count.
void Equip::AdNumber(int v) {
    adnumber = v;
    if (WatchADunlock()) {
        if (gd::GameObject* box = adBox_.get()) box->SetActive(false);
    } else {
        SetCounterLabel();
    }
}

void Equip::SetCounterLabel() const {
    if (gd::Text* label = adCountText_.get()) label->text(Counter(adnumber, adCount_));
}

// The ids and widgets must be stored before setLook, which reads them to find the row and to show
// or hide the advert box.
void Equip::ChangeID(const front_pageData& data, gd::Text* _AdCountText, gd::GameObject* _AdBox) {
    id_ = data.res_id;
    levelID_ = data.level_id;
    adCount_ = data.times;
    adCountText_ = _AdCountText;
    adBox_ = _AdBox;
    SetCounterLabel();
    setLook(false);
}

void Equip::setLook(bool ison) {
    DataComponent* data = GameEntity::Data();
    const resData* row = data ? data->ResData.Find(id_) : nullptr;
    // Without a row nothing below runs, so the previous look, bonuses and lock state stay as they
    // were.
    if (!row) {
        gd::Debug::LogError("board gear " + std::to_string(id_) + " has no row in the gear table");
        return;
    }
    gd::Ref<gd::Image> icon = equipUI;
    // Until its first picture arrives the icon would draw as a plain square.
    if (gd::Image* image = icon.get(); image && image->sprite().empty()) image->enabled(false);
    const std::string address = EQUIP + row->icon_na + ".png";
    // The callback captures the icon reference and a copy of the id, not the piece itself, because
    // the picture may arrive after the piece has been destroyed.
    LoadSprite(address, [icon, address, id = id_](std::shared_ptr<gd::Sprite> sprite) {
        gd::Image* image = icon.get();
        if (!image) return;
        if (!sprite) {
            // The icon is what the player touches and drags: without its picture it stays on,
            // a plain square in its cell, so that the piece can still be selected and worn.
            gd::Debug::LogError("board gear " + std::to_string(id) + ": icon " + address +
                                " cannot be loaded; the piece is shown without its picture");
            image->enabled(true);
            return;
        }
        image->SetSprite(*sprite);
        // The size comes from the sprite, so this has to follow SetSprite.
        image->SetNativeSize();
        image->enabled(true);
    });
    // The piece is first put into its unlocked state and the level check below takes that back if
    // needed, so a repeated call also clears an old padlock and grey tint.
    IsLock(true);
    if (gd::GameObject* lock = Lock.get()) lock->SetActive(false);
    part_ = row->spine_act;
    hp_ = static_cast<float>(row->c_hp);
    dex_ = static_cast<float>(row->c_dex);
    atk_ = static_cast<float>(row->c_atk);
    def_ = static_cast<float>(row->c_def);
    if (gd::Image* image = equipUI.get()) image->color(gd::Color::white());
    // With a saved level of 3, a piece for level 3 is open and gets the new badge if ison is set,
    // one for level 2 is open without a new badge, and one for level 4 is greyed and padlocked.
    const int level = SavedLevel();
    if (ison && levelID_ == level) {
        if (gd::GameObject* badge = newEquipUI.get()) badge->SetActive(true);
        if (data) SetSaved(data->ChangenewEquipCount(), index_, 1);
    }
    // A piece locked by level shows the level that unlocks it; its advert box would offer
    // something a tap cannot give yet.
    const bool levelLocked = level < levelID_;
    if (gd::GameObject* box = adBox_.get()) box->SetActive(!levelLocked && !WatchADunlock());
    if (levelLocked) {
        if (gd::Image* image = equipUI.get()) image->color({0.3f, 0.3f, 0.3f, 1});
        IsLock(false);
        if (gd::GameObject* lock = Lock.get()) {
            lock->SetActive(true);
            if (auto* label = lock->GetComponentInChildren<gd::Text>(true))
                label->text(UnlockLabel(levelID_));
        }
    }
}

// An outstanding advert is only logged here; the result depends on the level lock alone, so such a
// piece can still be selected and dragged.
bool Equip::getIsLock() const {
    if (islock && !WatchADunlock()) gd::Debug::Log("广告部位!");
    return islock;
}

void Equip::Start() {
    if (auto* button = GetComponentInChildren<gd::Button>(true))
        button->onClick.AddListener([self = gd::Ref<Equip>(this)] {
            if (Equip* e = self.get()) e->PitchOn();
        });
    // Remembers the cell as the place to return to. This must happen before the first drag, which
    // moves the item under the root canvas.
    parent_ = transform()->parent();
    // The icon's own canvas (it lifts the icon while dragged) comes disabled in the layout: a
    // canvas enabled while its tree is still being built outside the UI would be taken for a
    // root canvas and laid out over the whole screen.
    if (gd::Image* icon = equipUI.get())
        if (auto* canvas = icon->GetComponent<gd::Canvas>()) canvas->enabled(true);
}

// Clears the badge on screen and in the saved list together, undoing the 1 that setLook stored.
void Equip::ClearNewBadge() {
    if (gd::GameObject* badge = newEquipUI.get()) badge->SetActive(false);
    if (DataComponent* data = GameEntity::Data()) SetSaved(data->ChangenewEquipCount(), index_, 0);
}

void Equip::PitchOn() {
    if (!getIsLock()) return;
    // The first tap, at count 0, selects the piece and announces it for the preview; a tap at any
    // other count resets it to 0 and goes on to wearing. A drag raises the same counter.
    const int previous = intPitchOn_;
    intPitchOn_ = previous + 1;
    if (previous == 0) {
        gd::Debug::Log("选中状态");
        if (auto* bus = GameEntity::Event()) bus->Run<Equip*>(EventId::PitchOnEquip(), this);
        ClearNewBadge();
        return;
    }
    intPitchOn_ = 0;
    gd::Debug::Log("替换皮肤");
    WearOrAskForAdvert();
}

void Equip::WearOrAskForAdvert() {
    if (WatchADunlock()) {
        AutoEquipMent();
    } else {
        gd::Debug::Log("播放激励广告!");
        ShowRewardedVideo();
    }
}

void Equip::AutoEquipMent() {
    // The object is only deactivated, not destroyed, so the attribute panel can go on reading its
    // bonuses while it is worn.
    gameObject()->SetActive(false);
    if (auto* bus = GameEntity::Event()) bus->Run<Equip*>(EventId::AutoEquipMent(), this);
    if (auto* audio = GameEntity::Audio())
        if (auto* sound = audio->SPlayer.get()) sound->PlaySound(SoundConfig::equip, false);
}

void Equip::ShowRewardedVideo() {
    auto* google = GameEntity::Google();
    if (!google) return;
    // The answer may come from the advertising SDK's thread: it is handed to the main thread,
    // and acted on in the item's next per-frame step.
    google->reward_Show([self = gd::Ref<Equip>(this)](bool earned) {
        gd::MainThread::Post([self, earned] {
            if (Equip* e = self.get()) e->OnRewardResult(earned);
        });
    });
}

// Only records the answer. Update picks it up, and ISresult tells it that ISVideo holds a fresh
// one.
void Equip::OnRewardResult(bool earned) {
    ISresult = true;
    ISVideo = earned;
}

void Equip::Update() {
    if (!ISresult) return;
    // Cleared before acting, so one answer counts as one advert and is not handled again in the
    // next frame.
    ISresult = false;
    if (ISVideo) {
        gd::Debug::Log("触发广告");
        AdNumber(adnumber + 1);
        // AdNumber skips the label once the last advert has been watched, so this call is what
        // brings the text up to the final count.
        SetCounterLabel();
        if (auto* bus = GameEntity::Event()) bus->Run(EventId::UpdateEquip());
        if (WatchADunlock()) {
            AutoEquipMent();
            if (gd::GameObject* box = adBox_.get()) box->SetActive(false);
        }
    } else if (auto* ui = GameEntity::UI()) {
        // The player's language when its table has the line; the English text otherwise.
        constexpr int kNoRewardVideoText = 24;
        DataComponent* data = GameEntity::Data();
        const localData* row = data ? data->LocalData.Find(kNoRewardVideoText) : nullptr;
        ui->Show<UIGeneralPromptPanel>(row ? row->content
                                           : std::string("Reward Video Not Available"));
    }
}

bool Equip::HasGuideStep() const {
    const gd::Image* icon = equipUI.get();
    if (!icon) return false;
    for (const auto& c : icon->gameObject()->components()) {
        // Looks the component's actual type up by its registered name, so this code needs no
        // header for the guide step. Unregistered types are passed over.
        const gd::TypeInfo* info = gd::TypeRegistry::Instance().Find(std::type_index(typeid(*c)));
        if (info && info->name == "GuideStep") return true;
    }
    return false;
}

void Equip::SetIconOrder(int order) const {
    const gd::Image* icon = equipUI.get();
    if (!icon) return;
    if (auto* canvas = icon->GetComponent<gd::Canvas>())
        canvas->sortingOrder(HasGuideStep() ? kGuideIconOrder : order);
}

void Equip::OnBeginDrag(gd::PointerEventData& /*eventData*/) {
    if (!getIsLock()) return;
    ClearNewBadge();
    // The dragged icon sits under the pointer. If it still took raycasts, the drop would hit the
    // icon itself instead of the player beneath it.
    if (gd::Image* icon = equipUI.get()) icon->raycastTarget(false);
    intPitchOn_ += 1;
    if (auto* bus = GameEntity::Event()) bus->Run<Equip*>(EventId::PitchOnEquip(), this);
    if (auto* ui = GameEntity::UI())
        if (gd::Canvas* root = ui->canvas.get()) {
            // Keeps the world position, so the item does not jump when it leaves its cell, and as
            // last sibling it draws over the rest of its new parent.
            transform()->SetParent(root->transform(), true);
            transform()->SetAsLastSibling();
        }
    SetIconOrder(kDraggedIconOrder);
}

void Equip::OnDrag(gd::PointerEventData& eventData) {
    if (!getIsLock()) return;
    auto* rect = dynamic_cast<gd::RectTransform*>(transform());
    gd::Vector3 world;
    // The pointer is projected onto the item's own plane; if that fails, the item stays where it
    // was for this event.
    if (rect && gd::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                    rect, eventData.position, eventData.pressEventCamera.get(), world)) {
        globalMousePos = world;
        transform()->position(world);
    }
}

void Equip::OnEndDrag(gd::PointerEventData& eventData) {
    if (!getIsLock()) return;
    if (gd::Image* icon = equipUI.get()) icon->raycastTarget(true);
    // Empty when the pointer is over nothing, in which case the item just flies back.
    if (gd::GameObject* over = eventData.pointerCurrentRaycast.gameObject.get()) {
        gd::Debug::Log(over->tag());
        if (over->CompareTag(TAG_PLAYER)) {
            gd::Debug::Log("替换皮肤");
            WearOrAskForAdvert();
        }
    }
    // The way home is taken after every drop, also when wearing has just hidden the item, so that
    // it ends up in its cell again.
    gd::Transform* home = parent_.get();
    if (!home) return;
    gd::Ref<Equip> self(this);
    gd::DOMove(transform(), home->position(), 0.2f)->OnComplete([self] {
        Equip* e = self.get();
        if (!e) return;
        gd::Transform* cell = e->parent_.get();
        if (!cell) {
            // The board went while the item was on its way back (it left the board's tree when
            // it was picked up): it has nowhere to go.
            gd::Object::Destroy(e->gameObject());
            return;
        }
        // The item joins its cell only after the flight, so until then it stays above the board.
        // Local values are kept on this move, and the resets below then centre it at normal scale.
        e->transform()->SetParent(cell, false);
        e->SetIconOrder(kIconOrder);
        e->transform()->localPosition(gd::Vector3::zero());
        e->transform()->localScale(gd::Vector3::one());
    });
}

}  // namespace LW
