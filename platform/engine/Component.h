#pragma once
// Components and behaviours: what a GameObject carries.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace gd {

class GameObject;
class Transform;
class Behaviour;
namespace detail {
void SetCallbackMask(Behaviour* b, bool update, bool lateUpdate, bool parentChanged);
}

class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

// A component with engine callbacks. Only behaviours that override Update or LateUpdate are
// visited each frame. Callbacks are public so that the engine can tell which ones a type
// overrides.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // After this object, or one above it, was moved under another parent (the RectTransforms
    // are laid out in their new parents by then). Only types that override it are called.
    virtual void OnTransformParentChanged() {}

    // Runs the routine at once up to its first wait; it then resumes from the frame loop until it
    // ends, is stopped, or this behaviour's object is destroyed or deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

  private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    friend void detail::SetCallbackMask(Behaviour*, bool, bool, bool);
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool wantsParentChanged_ = false;
};

namespace detail {
void SetCallbackMask(Behaviour* b, bool update, bool lateUpdate, bool parentChanged);

// Creates a component and records which per-frame callbacks its type overrides.
template <class T>
std::unique_ptr<T> MakeComponent() {
    auto c = std::make_unique<T>();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        SetCallbackMask(
            c.get(), !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::OnTransformParentChanged), void (Behaviour::*)()>);
    }
    return c;
}
}  // namespace detail

}  // namespace gd
