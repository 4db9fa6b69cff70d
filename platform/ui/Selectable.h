#pragma once
// The base of controls: whether they can be used, and the tint of their target graphic that
// shows it (normal, pressed, disabled).
#include "platform/engine/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace gd {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable() const { return interactable_; }
    void interactable(bool v);
    // The graphic tinted by the control's state; by default the first graphic on the object.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    // Usable now: enabled, on an active object, interactable, and not blocked by a canvas group.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

  protected:
    void ApplyTint() const;

  private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace gd
