#include "screens/UIGuidePanel.h"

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
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/GuideStep.h"
#include "screens/UIPlayerModelInfoPanel.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIGuidePanel, LW::BaseUI);

void UIGuidePanel::Awake() {
    BaseUI::Awake();
    auto* bus = GameEntity::Event();
    if (!bus) return;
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
    while (!(home = GameEntity::UI() ? GameEntity::UI()->Get<UIPlayerModelInfoPanel>() : nullptr))
        co_await gd::EndOfFrame{};

    if (RoleModel* model = home->GetObj<RoleModel>("role_Model"))
        role = gd::Ref<gd::Transform>(model->transform());
    if (EquipMent* board = home->GetObj<EquipMent>("equipment_Content")) {
        if (gd::Transform* first = board->equipStart()) {
            equip = gd::Ref<gd::Transform>(first);
            Lattice* cell = first->gameObject()->GetComponent<Lattice>();
            if (!cell) cell = first->gameObject()->GetComponentInChildren<Lattice>(true);
            Equip* item = cell ? cell->equip.get() : nullptr;
            if (gd::Image* icon = item ? item->equipUI.get() : nullptr) {
                GuideStep* step = icon->gameObject()->GetComponent<GuideStep>();
                if (!step) step = icon->gameObject()->AddComponent<GuideStep>();
                step->InIt(0, IconOrder);
            }
        }
    }
    if (!role || !equip)
        gd::Debug::LogError("新手引导: the home screen has no role_Model or no first gear cell");

    co_await gd::WaitForSeconds{ArmingSeconds};

    if (gd::RectTransform* hand = Hand.get()) {
        hand->gameObject()->SetActive(true);
        if (gd::Transform* from = equip.get()) hand->position(from->position());
        if (gd::Transform* to = role.get())
            gd::DOMove(hand, to->position(), HandSeconds)
                ->SetEase(gd::Ease::Linear)
                ->SetLoops(-1, gd::LoopType::Restart);
    }
    if (auto* bus = GameEntity::Event()) bus->Run<int>(EventId::NoviceGuide(), 0);
}

void UIGuidePanel::UpdateStep(int step) {
    if (auto* overlay = GetComponent<gd::Image>())
        overlay->color(step == 0 ? gd::Color{0, 0, 0, 0} : gd::Color{0, 0, 0, 0.5f});
}

void UIGuidePanel::UpdateEquip(Equip* /*equip*/) {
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
