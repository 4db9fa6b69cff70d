#pragma once
// The per-frame dispatcher of core components. Keyed by each object's own (most derived) type:
// a second object of a registered type is ignored, and removing either removes the entry.
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/IUpdate.h"

namespace LW {

class LifeCycleComponent {
  public:
    static void AddUpdate(IUpdate* component);
    static void RemoveUpdate(IUpdate* component);
    static void AddLateUpdate(ILateUpdate* component);
    static void RemoveLateUpdate(ILateUpdate* component);

    // One pass in registration order. An exception stops the pass and leaves to the caller; the
    // next pass starts again from the first entry. An object removed during a pass is not called
    // again in it; one added during a pass joins when the pass ends.
    static void Update();
    static void LateUpdate();
    // Runs `task` once no pass is under way: now, or when the pass that is walking ends. The
    // registry frees a component removed during a pass this way, since the pass (or the
    // component's own Update, still running) may not be done with it.
    static void AfterPass(std::function<void()> task);

    static int updateCount();
    static int lateUpdateCount();
    // Empties both maps (a new run in the same process, as tests start one).
    static void Clear();
};

}  // namespace LW
