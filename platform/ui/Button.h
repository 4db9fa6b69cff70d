#pragma once
// A control that sends onClick when it is tapped while interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace gd {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;
    // Sends onClick as a tap would (when interactable).
    void Press();
};

}  // namespace gd
