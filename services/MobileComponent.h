#pragma once
// The registry of advert slots: at most one slot per slot class, and their per-frame step.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "services/BaseMobile.h"

namespace LW {

class MobileComponent {
  public:
    // Creates, initialises and registers a T unless one is registered; returns the registered
    // T (the arguments are then ignored). A T whose InIt throws is not registered: none.
    template <class T>
    static std::shared_ptr<T> AddComponent(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent) {
        if (auto existing = GetComponent<T>()) return existing;
        auto slot = std::make_shared<T>();
        if (!Initialise(*slot, std::move(adCommon), adEvent, typeid(T).name())) return nullptr;
        components().emplace_back(typeid(T), slot);
        return slot;
    }

    template <class T>
    static std::shared_ptr<T> GetComponent() {
        for (auto& [type, slot] : components())
            if (type == typeid(T)) return std::static_pointer_cast<T>(slot);
        return nullptr;
    }

    // Unregisters T; the slot is not disposed here.
    template <class T>
    static void RemoveComponent() {
        std::erase_if(components(), [](const auto& e) { return e.first == typeid(T); });
    }

    // The timed step of every registered slot, in the order they were added.
    static void OnUpdate();
    static int count() { return static_cast<int>(components().size()); }
    // Forgets every slot (a new run in the same process, tests).
    static void Clear() { components().clear(); }

  private:
    static bool Initialise(BaseMobile& slot, std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent,
                           const char* type);
    static std::vector<std::pair<std::type_index, std::shared_ptr<BaseMobile>>>& components();
};

}  // namespace LW
