#pragma once
// Base of everything that lives in a scene, and the handle that sees when it is gone.
#include <memory>
#include <string>

namespace gd {

class GameObject;

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // True once Destroy was called; the object is freed at the end of the frame.
    bool IsDestroyed() const { return destroyRequested_; }
    int GetInstanceID() const { return id_; }

    // Marks an object (a GameObject or a Component) for destruction at the end of the frame.
    // Destroying twice, or destroying null, does nothing.
    static void Destroy(Object* object);
    // Moves a root object (or the root of a child's tree) to the persistent scene.
    static void DontDestroyOnLoad(GameObject* object);

    // The token a Ref watches: it expires when the object is freed.
    std::weak_ptr<void> Token() const { return alive_; }

  protected:
    friend class Engine;
    bool destroyRequested_ = false;

  private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    int id_ = NextId();
    static int NextId();
};

// A non-owning handle to a scene object: get() is null once the object has been freed.
// Keep one of these (never a raw pointer) in anything that outlives the current call.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->Token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True for a handle that once pointed at an object that is now gone.
    bool expired() const { return ptr_ != nullptr && token_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace gd
