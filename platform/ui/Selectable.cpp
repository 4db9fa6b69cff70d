/*
 * Keeps an interactable and a pressed flag and turns them into a tint on the target graphic
 * whenever one of them is set.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace gd {

GD_REGISTER_TYPE(gd::Selectable, gd::Behaviour, gd::IPointerDownHandler, gd::IPointerUpHandler);

void Selectable::interactable(bool v) {
    interactable_ = v;
    // Otherwise a control switched off during a press would still look pressed when switched on
    // again.
    if (!v) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (auto* g = targetGraphic.get()) g->tint(Color::white());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

// Unlike a press, a release is accepted while the control is unusable, so the pressed state does
// not stick.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() const {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed. Only the control's own flag counts here, not a blocking canvas
    // group.
    g->tint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace gd
