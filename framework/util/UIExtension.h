#pragma once
// A right-click registry for controls, and the selected toggle of a group.
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace LW {

class UIExtension {
  public:
    // Callbacks per control, in registration order. Controls are keyed by instance id, which
    // is never reused, so a freed control's entry can never be mistaken for a new one's.
    static inline std::map<int, std::vector<std::function<void()>>> relectableRightClickEvent;

    static void AddRightClick(gd::Selectable* selectable, std::function<void()> callBack);
    // Calls each present callback of the control in order; nothing when it has none.
    static void SelectableRightClick(gd::Selectable* selectable);
    // The first of the group's active toggles that is on, or null.
    static gd::Toggle* GetSelectedToggle(gd::ToggleGroup* group);
};

}  // namespace LW
