/*
 * Runs the new-player guide as a chain of bus events. A coroutine waits for the home screen,
 * collects the transforms the hand needs and, after the arming delay, raises step 0. From then on
 * the late update places the hand, until a worn piece stops it and raises step 1; the start event
 * then hides the panel and saves the progress. The coroutine, the late update and the equip
 * handler meet in sliding_: while it is false the late update leaves the hand alone.
 */
#include "screens/UIGuidePanel.h"

#include <algorithm>
#include <cmath>

#include "data/DataComponent.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "equipment/RoleModel.h"
#include "framework/core/GameEntity.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "framework/ui/UIComponent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "screens/GuideStep.h"
#include "screens/UIPlayerModelInfoPanel.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIGuidePanel, LW::BaseUI);

void UIGuidePanel::Awake() {
    BaseUI::Awake();
    auto* bus = GameEntity::Event();
    if (!bus) return;
    // The handlers capture this reference and test it before use, so one that runs with an empty
    // reference does nothing.
    gd::Ref<UIGuidePanel> self(this);
    bus->Add<int>(EventId::NoviceGuide(), [self](int step) {
        if (self) self->UpdateStep(step);
    });
    bus->Add<Equip*>(EventId::AutoEquipMent(), [self](Equip* e) {
        if (self) self->UpdateEquip(e);
    });
    bus->Add(EventId::StartGame(), [self] {
        if (self) self->StartGame();
    });
}

void UIGuidePanel::OnDestroy() {
    if (auto* bus = GameEntity::Event()) {
        bus->Remove(EventId::NoviceGuide());
        bus->Remove(EventId::AutoEquipMent());
        bus->Remove(EventId::StartGame());
    }
}

void UIGuidePanel::Start() {
    StartCoroutine(Run());
}

gd::Routine UIGuidePanel::Run() {
    gd::Debug::Log("开始新手引导");
    Hand = GetObj<gd::RectTransform>("hand");
    if (gd::RectTransform* hand = Hand.get()) hand->gameObject()->SetActive(false);

    UIPlayerModelInfoPanel* home = nullptr;
    // The home panel may not exist yet, so it is looked up again after each frame; nothing below
    // runs until it is found.
    while (!(home = GameEntity::UI() ? GameEntity::UI()->Get<UIPlayerModelInfoPanel>() : nullptr))
        co_await gd::EndOfFrame{};

    if (RoleModel* model = home->GetObj<RoleModel>("role_Model"))
        role = gd::Ref<gd::Transform>(model->transform());
    if (EquipMent* board = home->GetObj<EquipMent>("equipment_Content")) {
        if (gd::ScrollSnap* pager = board->snap.get())
            viewport_ = gd::Ref<gd::RectTransform>(pager->GetComponent<gd::RectTransform>());
        previous_ = board->PreviousButton;
        next_ = board->NextButton;
        if (gd::Transform* first = board->equipStart()) {
            equip = gd::Ref<gd::Transform>(first);
            Lattice* cell = first->gameObject()->GetComponent<Lattice>();
            if (!cell) cell = first->gameObject()->GetComponentInChildren<Lattice>(true);
            Equip* item = cell ? cell->equip.get() : nullptr;
            if (gd::Image* icon = item ? item->equipUI.get() : nullptr) {
                // An existing GuideStep is reused, so the icon does not end up with two.
                GuideStep* step = icon->gameObject()->GetComponent<GuideStep>();
                if (!step) step = icon->gameObject()->AddComponent<GuideStep>();
                step->InIt(0, IconOrder);
            }
        }
    }
    // A missing target is only logged. The guide goes on, and HandTarget then returns false, which
    // keeps the hand hidden.
    if (!role || !equip)
        gd::Debug::LogError("新手引导: the home screen has no role_Model or no first gear cell");

    co_await gd::WaitForSeconds{ArmingSeconds};

    // The state is set before the direct LateUpdate call, which places the hand at once, so it is
    // in position when step 0 goes out.
    sliding_ = true;
    phase_ = 0;
    onCell_ = true;
    LateUpdate();
    if (auto* bus = GameEntity::Event()) bus->Run<int>(EventId::NoviceGuide(), 0);
}

// After the pager and the tweens have moved this frame, so the hand sits on the cell as drawn.
void UIGuidePanel::LateUpdate() {
    gd::RectTransform* hand = Hand.get();
    if (!sliding_ || !hand) return;
    phase_ += gd::Time::deltaTime();
    gd::Vector3 at;
    const bool shown = HandTarget(at);
    if (shown) hand->position(at);
    if (hand->gameObject()->activeSelf() != shown) hand->gameObject()->SetActive(shown);
}

bool UIGuidePanel::HandTarget(gd::Vector3& at) {
    gd::Transform* from = equip.get();
    gd::Transform* to = role.get();
    if (!from || !to) return false;
    const gd::Vector3 cell = from->position();
    // Off the page in view: tap the pager button towards the cell's page.
    gd::Transform* button = nullptr;
    // Without a viewport the page test is skipped and the hand slides from the cell wherever that
    // is.
    if (gd::RectTransform* view = viewport_.get()) {
        const auto corners = view->GetWorldCorners();
        const float left = std::min(corners[0].x, corners[2].x);
        const float right = std::max(corners[0].x, corners[2].x);
        if (cell.x < left || cell.x > right) {
            button = cell.x < left ? previous_.get() : next_.get();
            if (!button) return false;
        }
    }
    const bool onCell = button == nullptr;
    if (onCell != onCell_) {
        // Each way starts from its beginning: the slide from the cell, the tap from the button.
        onCell_ = onCell;
        phase_ = 0;
    }
    if (onCell) {
        // The fraction of the way from cell to model, starting over every HandSeconds: at a phase
        // of 2.5 the remainder is 0.5, so t is 0.25 and the hand is a quarter of the way along.
        const float t = std::fmod(phase_, HandSeconds) / HandSeconds;
        at = cell + (to->position() - cell) * t;
        return true;
    }
    if (!button->gameObject()->activeInHierarchy()) return false;
    // Goes smoothly from 0 to 1 and back within one TapSeconds: 0 at the start, 1 at 0.3 s, 0
    // again at 0.6 s.
    const float wave = 0.5f - 0.5f * std::cos(phase_ / TapSeconds * 2.0f * 3.14159265f);
    // Hand is used unchecked because LateUpdate has already returned when there is none; another
    // caller must keep to that. The scale converts TapTravel: at 0.5 the hand rises by at most 12.
    const gd::Vector3 scale = Hand->lossyScale();
    at = button->position() + gd::Vector3{0, TapTravel * wave * scale.y, 0};
    return true;
}

void UIGuidePanel::UpdateStep(int step) {
    // Step 0 makes the overlay fully transparent; another step, such as the 1 from UpdateEquip,
    // gives black at half opacity.
    if (auto* overlay = GetComponent<gd::Image>())
        overlay->color(step == 0 ? gd::Color{0, 0, 0, 0} : gd::Color{0, 0, 0, 0.5f});
}

void UIGuidePanel::UpdateEquip(Equip* /*equip*/) {
    // Without this the next LateUpdate could show the hand again.
    sliding_ = false;
    if (gd::RectTransform* hand = Hand.get()) hand->gameObject()->SetActive(false);
    if (auto* bus = GameEntity::Event()) bus->Run<int>(EventId::NoviceGuide(), 1);
}

void UIGuidePanel::StartGame() {
    if (auto* ui = GameEntity::UI()) ui->Hide<UIGuidePanel>();
    if (auto* bus = GameEntity::Event()) bus->Run(EventId::RestoreNoviceGuide());
    if (auto* data = GameEntity::Data()) data->ChangeNoviceGuide(1);
    gd::Debug::Log("新手引导完成!");
}

}  // namespace LW
