#pragma once
// A behaviour of which one instance is reached through Instance(), created on a persistent
// object on first use. Part of the framework's toolkit; the game's own classes do not use it.
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

template <class T>
class Singleton : public gd::Behaviour {
  public:
    static T* Instance() {
        if (T* t = instance.get()) return t;
        std::lock_guard lock(padlock);
        if (T* t = instance.get()) return t;
        auto* go = gd::GameObject::Create(gd::TypeRegistry::ShortName(TypeName()));
        T* created = go->AddComponent<T>();
        instance = gd::Ref<T>(created);
        gd::Object::DontDestroyOnLoad(go);
        return created;
    }

    void Awake() override { instance = gd::Ref<T>(static_cast<T*>(this)); }

  protected:
    static inline gd::Ref<T> instance;
    static inline std::mutex padlock;

  private:
    static std::string TypeName() {
        if (auto* info = gd::TypeRegistry::Instance().Find<T>()) return info->name;
        return "Singleton";
    }
};

// A lazily created plain object per type.
template <class T>
class GameController {
  public:
    static T* Instance() {
        auto it = types.find(typeid(T));
        if (it == types.end()) it = types.emplace(typeid(T), std::make_shared<T>()).first;
        return static_cast<T*>(it->second.get());
    }

  private:
    static inline std::map<std::type_index, std::shared_ptr<void>> types;
};

}  // namespace LW
