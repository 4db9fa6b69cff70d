/*
 * Keeps right-click callbacks in one static map, filled by registration and read at a click, and
 * searches a toggle group for the toggle that is on.
 */
#include "framework/util/UIExtension.h"

#include "framework/util/IEnumerableExtension.h"

namespace LW {

void UIExtension::AddRightClick(gd::Selectable* selectable, std::function<void()> callBack) {
    if (!selectable) return;
    // Indexing creates the list at the first registration; later ones append, so a callback added
    // twice runs twice.
    relectableRightClickEvent[selectable->GetInstanceID()].push_back(std::move(callBack));
}

void UIExtension::SelectableRightClick(gd::Selectable* selectable) {
    if (!selectable) return;
    // Looked up with find so that clicking an unregistered control adds no empty entry.
    auto it = relectableRightClickEvent.find(selectable->GetInstanceID());
    if (it == relectableRightClickEvent.end()) return;
    auto callbacks = it->second;  // a callback may register more
    IEnumerableExtension::RunMethod(callbacks, [](const std::function<void()>& cb) {
        if (cb) cb();
    });
}

gd::Toggle* UIExtension::GetSelectedToggle(gd::ToggleGroup* group) {
    if (!group) return nullptr;
    for (gd::Toggle* t : group->ActiveToggles())
        if (t->isOn()) return t;
    return nullptr;
}

}  // namespace LW
