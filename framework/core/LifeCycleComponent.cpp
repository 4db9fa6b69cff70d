#include "framework/core/LifeCycleComponent.h"

#include <algorithm>
#include <functional>

namespace LW {
namespace {

template <class I>
struct Dispatch {
    std::vector<std::pair<std::type_index, I*>> entries;
    bool walking = false;
    std::vector<std::function<void()>> deferred;

    void Add(I* c) {
        if (!c) return;
        if (walking) {
            deferred.push_back([this, c] { Add(c); });
            return;
        }
        const std::type_index key = typeid(*c);
        for (auto& e : entries)
            if (e.first == key) return;
        entries.emplace_back(key, c);
    }
    void Remove(I* c) {
        if (!c) return;
        if (walking) {
            deferred.push_back([this, c] { Remove(c); });
            return;
        }
        const std::type_index key = typeid(*c);
        std::erase_if(entries, [&](const auto& e) { return e.first == key; });
    }
    template <class F>
    void Walk(F call) {
        walking = true;
        struct Finish {
            Dispatch* d;
            ~Finish() {
                d->walking = false;
                auto todo = std::move(d->deferred);
                d->deferred.clear();
                for (auto& f : todo) f();
            }
        } finish{this};
        const auto snapshot = entries;
        for (auto& e : snapshot) call(e.second);
    }
};

Dispatch<IUpdate>& Updates() {
    static Dispatch<IUpdate> d;
    return d;
}
Dispatch<ILateUpdate>& LateUpdates() {
    static Dispatch<ILateUpdate> d;
    return d;
}

}  // namespace

void LifeCycleComponent::AddUpdate(IUpdate* component) {
    Updates().Add(component);
}
void LifeCycleComponent::RemoveUpdate(IUpdate* component) {
    Updates().Remove(component);
}
void LifeCycleComponent::AddLateUpdate(ILateUpdate* component) {
    LateUpdates().Add(component);
}
void LifeCycleComponent::RemoveLateUpdate(ILateUpdate* component) {
    LateUpdates().Remove(component);
}

void LifeCycleComponent::Update() {
    Updates().Walk([](IUpdate* u) { u->Update(); });
}
void LifeCycleComponent::LateUpdate() {
    LateUpdates().Walk([](ILateUpdate* u) { u->LateUpdate(); });
}

int LifeCycleComponent::updateCount() {
    return static_cast<int>(Updates().entries.size());
}
int LifeCycleComponent::lateUpdateCount() {
    return static_cast<int>(LateUpdates().entries.size());
}

void LifeCycleComponent::Clear() {
    Updates().entries.clear();
    LateUpdates().entries.clear();
}

}  // namespace LW
