/*
 * Two maps drive the reuse: idle copies listed by template id, and the template id of each copy
 * made here. Spawn writes the second map when it has to create a copy, and Despawn reads it to
 * find the list the copy goes back to. A reused copy keeps whatever state it had when it was
 * despawned, apart from its parent and active flag.
 */
#include "platform/ui/ObjectPool.h"

#include <map>
#include <vector>

#include "platform/ui/ObjectCloner.h"

namespace gd {
namespace {
struct Pools {
    std::map<int, std::vector<Ref<GameObject>>> idle;  // by template instance id
    std::map<int, int> templateOf;                     // copy instance id -> template instance id
};
Pools& P() {
    static Pools p;
    return p;
}
}  // namespace

GameObject* ObjectPool::Spawn(const GameObject* templ, Transform* parent) {
    if (!templ) return nullptr;
    auto& idle = P().idle[templ->GetInstanceID()];
    while (!idle.empty()) {
        Ref<GameObject> r = idle.back();
        idle.pop_back();
        GameObject* go = r.get();
        if (!go || go->IsDestroyed()) continue;
        if (go->transform()->parent() != parent) go->transform()->SetParent(parent, false);
        go->SetActive(true);
        return go;
    }
    GameObject* go = ObjectCloner::Instantiate(templ, parent);
    if (!go) return nullptr;
    P().templateOf[go->GetInstanceID()] = templ->GetInstanceID();
    go->SetActive(true);
    return go;
}

void ObjectPool::Despawn(GameObject* instance) {
    if (!instance || instance->IsDestroyed()) return;
    auto it = P().templateOf.find(instance->GetInstanceID());
    if (it == P().templateOf.end()) {
        Object::Destroy(instance);
        return;
    }
    instance->SetActive(false);
    auto& idle = P().idle[it->second];
    // A second Despawn of the same copy must not list it twice, or two Spawns would hand out one
    // object.
    for (auto& r : idle)
        if (r.get() == instance) return;
    idle.emplace_back(instance);
}

int ObjectPool::IdleCount(const GameObject* templ) {
    if (!templ) return 0;
    int n = 0;
    for (auto& r : P().idle[templ->GetInstanceID()])
        if (r && !r->IsDestroyed()) ++n;
    return n;
}

// Copies still in use are forgotten too, so a later Despawn destroys them.
void ObjectPool::Clear() {
    P() = {};
}

}  // namespace gd
