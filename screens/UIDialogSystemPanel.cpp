/*
 * Plays a story scene as a walk through a list of line ids. Open stores the trigger, level and
 * callback; Start loads the tables, binds the widgets and calls Show, which picks the scene.
 * UpdateDialog then types the line that intStep points at, and a tap travels through OnDialogBtn
 * to NextStep. IsDoText decides what that tap means: finish the line while it is typing, otherwise
 * move on. Closing goes through Hide, and OnDisable hands control back to the caller.
 */
#include "screens/UIDialogSystemPanel.h"

#include <charconv>

#include "data/DataConstant.h"
#include "data/ParseTable.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "framework/util/NodeExtension.h"
#include "platform/assets/FieldBinding.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Sprite.h"
#include "platform/engine/Debug.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITweens.h"
#include "screens/StoryType.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIDialogSystemPanel, LW::BaseUI);

namespace {

// any_cast matches the exact type, so an enum value has to be tried apart from int: StoryType::c
// comes out as 40003. A value of another type leaves the fallback in force.
int IntOf(const std::any& a, int fallback) {
    if (auto* i = std::any_cast<int>(&a)) return *i;
    if (auto* s = std::any_cast<StoryType>(&a)) return static_cast<int>(*s);
    if (auto* l = std::any_cast<long>(&a)) return static_cast<int>(*l);
    return fallback;
}

// A lambda passed without wrapping it in std::function matches neither cast. The result is then an
// empty function, which OnDisable skips.
std::function<void()> ActionOf(const std::any& a) {
    if (auto* f = std::any_cast<std::function<void()>>(&a)) return *f;
    if (auto* p = std::any_cast<void (*)()>(&a)) return *p;
    return {};
}

// Empty pieces are kept: "11%12" gives two entries, "11%" gives "11" and "", and an empty string
// gives one empty entry. A matched scene therefore has at least one step, even if its id cannot be
// parsed.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

}  // namespace

std::string UIDialogSystemPanel::DisplayText(std::string contant) {
    for (char& c : contant)
        if (c == '#') c = ',';
    return contant;
}

void UIDialogSystemPanel::Open(std::vector<std::any> objs) {
    gd::Debug::Log(std::to_string(objs.size()));
    // The current value serves as the fallback, so a missing or unreadable argument leaves the
    // field unchanged.
    if (objs.size() >= 1) storyType = IntOf(objs[0], storyType);
    if (objs.size() >= 2) levelID = IntOf(objs[1], levelID);
    if (objs.size() >= 3) DialogAction = ActionOf(objs[2]);
    intStep = 0;
}

void UIDialogSystemPanel::Start() {
    // Both tables must be filled before Show runs at the end of this method: it searches StoryData
    // for the scene, and CurrentLine looks up the lines in ContantData.
    ParseTable(ContantData, DataConstant::contantDataPath());
    ParseTable(StoryData, DataConstant::storyDataPath);
    gd::Debug::Log(std::to_string(StoryData.Count()));

    DialogBtn = GetObj<gd::Button>("DialogBtn");
    VirtualletImage_L = GetObj<gd::Toggle>("VirtualletImage_L");
    VirtualletImage_R = GetObj<gd::Toggle>("VirtualletImage_R");
    ConversationalText = GetObj<gd::Text>("ConversationalText");
    InfoText_L = GetObj<gd::Text>("InfoText_L");
    InfoText_R = GetObj<gd::Text>("InfoText_R");
    DialogSystem = GetObj<gd::RectTransform>("DialogSystem");
    Guide = GetObj<gd::RectTransform>("Guide");
    ProfilePhotoImage_L = GetObj<gd::Image>("ProfilePhotoImage_L");
    ProfilePhotoImage_R = GetObj<gd::Image>("ProfilePhotoImage_R");

    gd::Ref<UIDialogSystemPanel> self(this);
    if (gd::Button* btn = DialogBtn.get())
        btn->onClick.AddListener([self] {
            if (self) self->OnDialogBtn();
        });
    // Only the speaking side shows: a side's portrait and name plate are the children of its
    // toggle, and the toggles share a group.
    for (gd::Toggle* side : {VirtualletImage_L.get(), VirtualletImage_R.get()}) {
        if (!side) continue;
        gd::Ref<gd::Toggle> ref(side);
        side->onValueChanged.AddListener([self, ref](bool on) {
            if (self && ref) self->ShowSide(ref.get(), on);
        });
        // The listener only hears about changes, so each side is matched once by hand to the state
        // its toggle already has.
        ShowSide(side, side->isOn());
    }

    IsShow = true;
    Show();
}

void UIDialogSystemPanel::ShowSide(gd::Toggle* side, bool on) {
    NodeExtension::ActiveAllChild(side->transform(), on);
}

void UIDialogSystemPanel::Show() {
    gd::Debug::Log("Show");
    IsNew = false;
    // The loop does not stop at a match, so if several rows share a trigger and level the last one
    // wins.
    for (const storyData& row : StoryData) {
        if (row.trigger_pos == storyType && row.level_id == levelID) {
            contants = Split(row.contant_id, '%');
            IsNew = true;
        }
    }
    if (IsNew) {
        UpdateDialog();
    } else if (auto* ui = GameEntity::UI()) {
        // No scene fits. Hiding the panel still leads to OnDisable, so the caller's callback runs
        // as it would after a finished story.
        ui->Hide<UIDialogSystemPanel>();
    }
}

const contantData* UIDialogSystemPanel::CurrentLine() const {
    // A step outside the list gives null without a log entry; only a bad or unknown id is
    // reported.
    if (intStep < 0 || intStep >= static_cast<int>(contants.size())) return nullptr;
    const std::string& id = contants[static_cast<size_t>(intStep)];
    int key = 0;
    // from_chars does not throw and stops at the first character that does not fit. Comparing end
    // with the end of the string rejects an id such as "12a", which would otherwise pass as 12.
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), key);
    const contantData* row =
        (ec == std::errc() && end == id.data() + id.size()) ? ContantData.Find(key) : nullptr;
    if (!row)
        gd::Debug::LogError("story " + std::to_string(storyType) + "/" + std::to_string(levelID) +
                            ": line id \"" + id + "\" is not in " +
                            DataConstant::contantDataPath());
    return row;
}

void UIDialogSystemPanel::ShowGuideIfMore() {
    // The size is cast to int before 1 is subtracted, so an empty list gives -1 instead of
    // wrapping round to a huge number. With three lines the guide shows at steps 0 and 1 but not
    // at 2.
    if (gd::RectTransform* g = Guide.get())
        if (intStep < static_cast<int>(contants.size()) - 1) g->gameObject()->SetActive(true);
}

void UIDialogSystemPanel::UpdateDialog() {
    if (gd::RectTransform* box = DialogSystem.get()) box->gameObject()->SetActive(true);
    if (gd::RectTransform* g = Guide.get()) g->gameObject()->SetActive(false);
    // Raised before the typing starts, so that a tap from here on completes this line instead of
    // skipping it.
    IsDoText = true;
    const contantData* r = CurrentLine();
    if (r) ShowVirtuallet(r->hero_pos);
    gd::Text* text = ConversationalText.get();
    if (!text) return;
    // A typing tween left on this text is stopped before the text is emptied, so two lines are not
    // written into it at once.
    gd::DOKill(text);
    text->text("");
    gd::Ref<UIDialogSystemPanel> self(this);
    // The duration is the same for any length: 45 characters appear at 10 a second, 90 at 20. A
    // missing row types an empty string, so a tap can still carry the story past it.
    gd::DOText(text, DisplayText(r ? r->contant : std::string()), TypingSeconds)
        ->SetEase(gd::Ease::Linear)
        ->OnComplete([self] {
            if (!self) return;
            self->ShowGuideIfMore();
            self->IsDoText = false;
        });
}

void UIDialogSystemPanel::ShowVirtuallet(int Pos) {
    // 0 is the left side; any other value is the right.
    const bool right = Pos != 0;
    const contantData* r = CurrentLine();
    if (!r) return;
    if (gd::Image* photo = (right ? ProfilePhotoImage_R : ProfilePhotoImage_L).get()) {
        if (auto sprite = gd::Resources::Load<gd::Sprite>("Res/" + r->hero_res))
            photo->SetSprite(*sprite);
        else
            gd::Debug::LogError("portrait Res/" + r->hero_res +
                                " is missing from the built-in resources");
    }
    // Switching this toggle on makes its listener show the side's children, while the shared group
    // switches the other one off and so hides its children.
    if (gd::Toggle* side = (right ? VirtualletImage_R : VirtualletImage_L).get()) side->isOn(true);
    if (gd::Text* name = (right ? InfoText_R : InfoText_L).get()) name->text(r->hero_name);
}

void UIDialogSystemPanel::OnDialogBtn() {
    // A swipe across the box (a finger going for the board or scrolling) is not a tap: the
    // story goes on only for a release near where the press began.
    if (const gd::EventSystem* events = gd::EventSystem::current()) {
        const gd::PointerEventData& p = events->pointer();
        // The distance is divided by the scale before it meets the threshold, so a move of 30 at
        // scale 2 counts as 15.
        const float moved =
            (p.position - p.pressPosition).magnitude() / gd::ReferenceSpace::scale();
        if (moved >= events->dragThreshold) return;
    }
    NextStep();
}

void UIDialogSystemPanel::NextStep() {
    // The step is raised first and taken back if the line is still being typed, so intStep points
    // at the visible line again before CurrentLine reads it.
    intStep += 1;
    if (IsDoText) {
        intStep -= 1;
        if (gd::Text* text = ConversationalText.get()) {
            // The tween has to stop before the whole line is written, or it would go on
            // overwriting it. The flag and the guide, which its completion handler would have set,
            // are then set by hand.
            gd::DOKill(text);
            const contantData* r = CurrentLine();
            text->text(DisplayText(r ? r->contant : std::string()));
        }
        IsDoText = false;
        ShowGuideIfMore();
    } else if (intStep < static_cast<int>(contants.size())) {
        UpdateDialog();
    } else {
        EndDialog();
    }
}

void UIDialogSystemPanel::EndDialog() {
    if (auto* ui = GameEntity::UI()) ui->Hide<UIDialogSystemPanel>();
}

void UIDialogSystemPanel::OnDisable() {
    if (DialogAction) {
        // The callback is moved out and the field cleared before the call. If the action reaches
        // this panel again, the same callback cannot run a second time.
        auto action = std::move(DialogAction);
        DialogAction = nullptr;
        action();
    }
    if (gd::RectTransform* box = DialogSystem.get())
        if (box->gameObject()->activeSelf()) box->gameObject()->SetActive(false);
}

}  // namespace LW
