#pragma once
// Copies a live object tree: names, tags, active flags, placement (rectangles included) and
// every component with every serialised field its type registers (platform/engine/Fields.h),
// read through the field's getter and set through its putter. A reference into the copied tree
// (a toggle's check mark, a slider's fill) is pointed at the copy; one outside it keeps pointing
// where it did.
//
// The whole operation can be replaced (for instance by an asset layer that rebuilds from the
// template's source file) with SetInstantiator.
#include <functional>

#include "platform/engine/GameObject.h"

namespace gd {

class ObjectCloner {
  public:
    using InstantiateFn = std::function<GameObject*(const GameObject* original, Transform* parent)>;

    // A copy of `original` (and its subtree) under `parent` (null: a scene root).
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static void SetInstantiator(InstantiateFn fn);
    // The built-in copy, whatever instantiator is set.
    static GameObject* CopyTree(const GameObject* original, Transform* parent);
};

}  // namespace gd
