#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace gd {

class Toggle;

class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle off (sending their notices).
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    void SetAllTogglesOff(bool sendCallback = true);
    bool AnyTogglesOn() const;
    // The toggles that are on and active, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Registered toggles, in registration order.
    std::vector<Toggle*> toggles() const;

    void OnEnable() override;

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace gd
