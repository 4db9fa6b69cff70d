#include "framework/core/LifeCycleComponent.h"

#include <algorithm>
#include <functional>
#include <typeindex>
#include <vector>

namespace LW {
namespace {

// Passes under way (the after-frame pass never runs inside the frame pass, but a callback may
// start one) and what waits for the last of them to end.
int passes = 0;
std::vector<std::function<void()>>& afterPasses() {
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

template <class I>
struct Dispatch {
    // An entry whose object was removed during a pass keeps its place, emptied, until the pass
    // ends: the walk skips it and never touches the object again.
    struct Entry {
        std::type_index key;
        I* object;
    };
    std::vector<Entry> entries;
    // Registered during a pass: they join at its end.
    std::vector<Entry> joining;
    bool walking = false;

    static bool Holds(const std::vector<Entry>& list, std::type_index key) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Entry& e) { return e.object && e.key == key; });
    }

    void Add(I* c) {
        if (!c) return;
        const std::type_index key = typeid(*c);
        if (Holds(entries, key) || Holds(joining, key)) return;
        (walking ? joining : entries).push_back({key, c});
    }
    void Remove(I* c) {
        if (!c) return;
        const std::type_index key = typeid(*c);
        std::erase_if(joining, [&](const Entry& e) { return e.key == key; });
        if (!walking) {
            std::erase_if(entries, [&](const Entry& e) { return e.key == key; });
            return;
        }
        for (auto& e : entries)
            if (e.key == key) e.object = nullptr;
    }
    int Count() const {
        const auto live = std::count_if(entries.begin(), entries.end(),
                                        [](const Entry& e) { return e.object != nullptr; });
        return static_cast<int>(live + static_cast<long>(joining.size()));
    }
    template <class F>
    void Walk(F call) {
        walking = true;
        ++passes;
        struct Finish {
            Dispatch* d;
            ~Finish() {
                d->walking = false;
                std::erase_if(d->entries, [](const Entry& e) { return !e.object; });
                d->entries.insert(d->entries.end(), d->joining.begin(), d->joining.end());
                d->joining.clear();
                if (--passes > 0) return;
                auto tasks = std::move(afterPasses());
                afterPasses().clear();
                for (auto& t : tasks) t();
            }
        } finish{this};
        // Entries added during the pass wait in `joining`, so the list keeps its length and
        // its places while it is walked.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (I* object = entries[i].object) call(object);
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

void LifeCycleComponent::AfterPass(std::function<void()> task) {
    if (!task) return;
    if (passes > 0)
        afterPasses().push_back(std::move(task));
    else
        task();
}

int LifeCycleComponent::updateCount() {
    return Updates().Count();
}
int LifeCycleComponent::lateUpdateCount() {
    return LateUpdates().Count();
}

void LifeCycleComponent::Clear() {
    Updates().entries.clear();
    Updates().joining.clear();
    LateUpdates().entries.clear();
    LateUpdates().joining.clear();
}

}  // namespace LW
