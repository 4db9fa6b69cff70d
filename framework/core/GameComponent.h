#pragma once
// The registry of core components: at most one instance per requested type, owned here.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/BaseComponent.h"
#include "framework/core/IUpdate.h"
#include "framework/core/LifeCycleComponent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

class GameComponent {
  public:
    // Creates, registers and initialises a T unless one is registered; returns the registered T.
    // Registration comes before InIt, so GetComponent<T>() finds it while its InIt runs.
    template <class T>
    static T* AddComponent() {
        static_assert(std::is_base_of_v<BaseComponent, T>);
        if (auto* existing = GetComponent<T>()) return existing;
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        components().emplace_back(typeid(T), std::move(owned));
        gd::Debug::Log("component created: " + gd::TypeRegistry::ShortName(TypeNameOf(typeid(T))));
        static_cast<BaseComponent*>(raw)->InIt();
        if (auto* u = dynamic_cast<IUpdate*>(static_cast<BaseComponent*>(raw)))
            LifeCycleComponent::AddUpdate(u);
        if (auto* l = dynamic_cast<ILateUpdate*>(static_cast<BaseComponent*>(raw)))
            LifeCycleComponent::AddLateUpdate(l);
        return GetComponent<T>();
    }

    template <class T>
    static T* GetComponent() {
        for (auto& e : components())
            if (e.first == typeid(T)) return static_cast<T*>(e.second.get());
        return nullptr;
    }

    // Ends and unregisters T (from the registry, then from the frame dispatcher), and frees it
    // (after the frame pass under way, if any).
    template <class T>
    static void RemoveComponent() {
        auto& list = components();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->first != typeid(T)) continue;
            BaseComponent* c = it->second.get();
            c->End();
            std::shared_ptr<BaseComponent> owned = std::move(it->second);
            list.erase(it);
            if (auto* u = dynamic_cast<IUpdate*>(c)) LifeCycleComponent::RemoveUpdate(u);
            if (auto* l = dynamic_cast<ILateUpdate*>(c)) LifeCycleComponent::RemoveLateUpdate(l);
            // Removed from inside a frame pass (perhaps by its own Update): freed once it ends.
            LifeCycleComponent::AfterPass([owned = std::move(owned)]() mutable { owned.reset(); });
            return;
        }
    }

    static int count() { return static_cast<int>(components().size()); }
    // Frees every component without ending it (a new run in the same process).
    static void Clear();

  private:
    static std::vector<std::pair<std::type_index, std::unique_ptr<BaseComponent>>>& components();
    static std::string TypeNameOf(const std::type_info& t);
};

}  // namespace LW
