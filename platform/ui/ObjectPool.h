#pragma once
// Reuses copies of templates. Spawn takes an idle copy of the template (or makes a new one with
// ObjectCloner) under a parent, keeping the copy's own layout, and activates it; Despawn
// deactivates a copy and keeps it for the next Spawn of the same template. Copies destroyed
// with their parent simply drop out of the pool.
#include "platform/engine/GameObject.h"

namespace gd {

class ObjectPool {
  public:
    static GameObject* Spawn(const GameObject* templ, Transform* parent);
    // Returns a copy to its pool; an object that no pool made is destroyed.
    static void Despawn(GameObject* instance);
    static int IdleCount(const GameObject* templ);
    static void Clear();
};

}  // namespace gd
