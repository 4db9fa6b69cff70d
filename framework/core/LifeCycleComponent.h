#pragma once
// The per-frame dispatcher of core components. Keyed by each object's own (most derived) type:
// a second object of a registered type is ignored, and removing either removes the entry.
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
    // next pass starts again from the first entry. Changes made during a pass apply after it.
    static void Update();
    static void LateUpdate();

    static int updateCount();
    static int lateUpdateCount();
    // Empties both maps (a new run in the same process, as tests start one).
    static void Clear();
};

}  // namespace LW
