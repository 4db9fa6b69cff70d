/*
 * Raises an object's sorting order for one guide step and puts it back afterwards. Start saves the
 * present order and then listens for two events, one carrying the step number and one ending the
 * guide. guideType picks the component for both reading and writing, so it has to be set before
 * Start and stay the same.
 */
#include "screens/GuideStep.h"

#include "framework/core/GameEntity.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "platform/assets/FieldBinding.h"
#include "platform/engine/GameObject.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Canvas.h"

namespace LW {

GD_REGISTER_TYPE(LW::GuideStep, gd::Behaviour);
GD_REGISTER_FIELDS(LW::GuideStep,
                   gd::EnumField("guideType", &LW::GuideStep::guideType,
                                 {{"UI", GuideType::UI},
                                  {"Mesh", GuideType::Mesh},
                                  {"Sprite", GuideType::Sprite}}),
                   gd::Field("StepID", &LW::GuideStep::StepID),
                   gd::Field("OrderSorting", &LW::GuideStep::OrderSorting));

void GuideStep::InIt() {
    switch (guideType) {
        case GuideType::UI:
            // Without a canvas, sortingOrder keeps the value it had, 0 by default.
            if (auto* canvas = GetComponent<gd::Canvas>()) sortingOrder = canvas->sortingOrder();
            break;
        case GuideType::Mesh:
            if (auto* mesh = GetComponent<gd::SkeletonRenderer>())
                sortingOrder = mesh->sortingOrder();
            break;
        case GuideType::Sprite:
            // The engine has no sprite renderer: such an object keeps its order.
            break;
    }
}

// Despite the shared name, this overload saves nothing: it sets which step raises the object and
// to what order.
void GuideStep::InIt(int stepID, int orderSorting) {
    StepID = stepID;
    OrderSorting = orderSorting;
}

void GuideStep::SetOrder(int order) {
    switch (guideType) {
        case GuideType::UI:
            if (auto* canvas = GetComponent<gd::Canvas>()) canvas->sortingOrder(order);
            break;
        case GuideType::Mesh:
            if (auto* mesh = GetComponent<gd::SkeletonRenderer>()) mesh->sortingOrder(order);
            break;
        case GuideType::Sprite:
            break;
    }
}

void GuideStep::Start() {
    // The order is saved before subscribing; an event handled earlier would restore the default 0
    // instead.
    InIt();
    auto* bus = GameEntity::Event();
    if (!bus) return;
    // The listeners hold a checked reference and not `this`, so an event that arrives after the
    // object is gone does nothing.
    gd::Ref<GuideStep> self(this);
    bus->Add<int>(EventId::NoviceGuide(), [self](int step) {
        if (self) self->NextStep(step);
    });
    bus->Add(EventId::RestoreNoviceGuide(), [self] {
        if (self) self->RestoreStep();
    });
}

void GuideStep::OnDestroy() {
    if (auto* bus = GameEntity::Event()) {
        bus->Remove(EventId::NoviceGuide());
        bus->Remove(EventId::RestoreNoviceGuide());
    }
}

void GuideStep::NextStep(int step) {
    // Restoring first lowers an object raised by the step before. With StepID 3, own order 5 and
    // OrderSorting 100, step 3 sets 5 and then 100, and step 4 sets 5.
    RestoreStep();
    if (step == StepID) SetOrder(OrderSorting);
}

void GuideStep::RestoreStep() {
    // SetOrder does not touch the saved sortingOrder, so restoring repeatedly gives the same
    // result.
    SetOrder(sortingOrder);
}

}  // namespace LW
