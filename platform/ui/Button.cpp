/*
 * Turns a pointer click into onClick, and drops it while the control is not interactable.
 */
#include "platform/ui/Button.h"

#include "platform/engine/TypeRegistry.h"

namespace gd {

GD_REGISTER_TYPE(gd::Button, gd::Selectable, gd::IPointerClickHandler);

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace gd
