#pragma once
// Copies a live object tree: names, tags, active flags, placement (rectangles included) and the
// components whose types know how to copy themselves. References between components inside the
// copied tree (a toggle's check mark, a slider's fill) are pointed at the copies.
//
// Component types register a copy function; the UI toolkit's own types are registered. A type
// without one is added with its default values, and a warning names it once. The whole
// operation can be replaced (for instance by an asset layer that rebuilds from the template's
// source file) with SetInstantiator.
#include <functional>
#include <map>
#include <typeindex>

#include "platform/engine/GameObject.h"

namespace gd {

// Maps components of the original tree to their copies, for fixing references.
class CloneMap {
  public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    template <class T>
    Ref<T> Map(const Ref<T>& r) const {
        T* p = r.get();
        if (!p) return r;
        auto it = map_.find(static_cast<const Object*>(p));
        if (it == map_.end()) return r;  // outside the copied tree: keep pointing at it
        return Ref<T>(dynamic_cast<T*>(it->second));
    }

  private:
    std::map<const Object*, Object*> map_;
};

class ObjectCloner {
  public:
    using CopyFn = std::function<void(const Component& from, Component& to)>;
    using FixFn = std::function<void(Component& copy, const CloneMap& map)>;
    using InstantiateFn = std::function<GameObject*(const GameObject* original, Transform* parent)>;

    // A copy of `original` (and its subtree) under `parent` (null: a scene root).
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

    template <class T>
    static void Register(std::function<void(const T&, T&)> copy,
                         std::function<void(T&, const CloneMap&)> fix = {}) {
        CopyFn c = [copy](const Component& a, Component& b) {
            copy(static_cast<const T&>(a), static_cast<T&>(b));
        };
        FixFn f;
        if (fix) f = [fix](Component& b, const CloneMap& m) { fix(static_cast<T&>(b), m); };
        Entries()[typeid(T)] = {std::move(c), std::move(f)};
    }
    static void SetInstantiator(InstantiateFn fn);
    // The built-in copy, whatever instantiator is set.
    static GameObject* CopyTree(const GameObject* original, Transform* parent);

  private:
    struct Entry {
        CopyFn copy;
        FixFn fix;
    };
    static std::map<std::type_index, Entry>& Entries();
};

}  // namespace gd
