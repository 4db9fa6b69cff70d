#pragma once
// A named node of a scene: tag, active flag, components and child objects.
// An object owns its children and components; a scene owns its root objects.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace gd {

class Scene;
struct TypeInfo;

class GameObject final : public Object {
  public:
    // Creates an active object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The first object named `name` whose own active flag and its parents' are on, depth first
    // through the open scenes and then the persistent scene; null when there is none.
    static GameObject* Find(std::string_view name);
    // The same search in this object's subtree, this object first.
    GameObject* FindInChildren(std::string_view name);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    // Adds a component; adding a Transform subtype replaces the current transform and keeps its
    // local placement. Awake and OnEnable run at once when the object is active in the hierarchy.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(detail::MakeComponent<T>()));
    }
    // Adds a component created by the type registry; null when the type has no factory.
    Component* AddComponent(const TypeInfo& type);
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Counts changes of the hierarchy: objects and components added or freed, parents, sibling
    // order and activity. Caches of hierarchy lookups (a canvas's parent canvas, its walk) keep
    // the value they were built at and rebuild once it moved on.
    static std::uint64_t hierarchyVersion() {
        return hierarchyVersion_.load(std::memory_order_relaxed);
    }
    static void NoteHierarchyChanged() {
        hierarchyVersion_.fetch_add(1, std::memory_order_relaxed);
    }

  private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Object;

    GameObject(std::string name);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    // Runs Awake/OnEnable or OnDisable over this subtree after its hierarchy activity changed.
    void PropagateActivation(bool nowActive);
    void ActivateComponent(Component* c);
    std::unique_ptr<GameObject> Detach();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;              // set on roots only
    mutable bool active_ = true;          // activeInHierarchy() as of activeAt_
    mutable std::uint64_t activeAt_ = 0;  // a hierarchy version; 0 is never one
    std::vector<std::unique_ptr<GameObject>> children_;
    inline static std::atomic<std::uint64_t> hierarchyVersion_{1};
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace gd
