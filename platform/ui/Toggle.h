#pragma once
// An on/off control. A tap flips it; in a group, switching one on switches the others off and
// the one that is on stays on when tapped (unless the group allows switching off). The
// `graphic` (a check mark) shows while it is on. onValueChanged is sent on every change.
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace gd {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    void group(ToggleGroup* g);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic() const;
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace gd
