/*
 * Loads assets by address, caches each with a count of its loads, and builds prefab instances from
 * them. Load returns a LoadState at once and posts its run to the main thread; run calls Acquire,
 * which uses the cached entry or resolves and reads the file, then completes the state.
 * ReleaseState lowers the count, and Free drops the entry when none are left. An instance has its
 * own state, completed from the callback of its prefab's load. All of this shares the one Store.
 */
#include "platform/assets/Addressables.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/assets/ContentPaths.h"
#include "platform/assets/Prefab.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Sprite.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"

namespace gd {
namespace {

// type_index has no default constructor, so kind starts as void; that lets entries[address] create
// an Entry before Acquire fills it in.
struct Entry {
    std::type_index kind = typeid(void);
    std::shared_ptr<void> asset;
    int loads = 0;
};

struct Store {
    // A loader must return an object of exactly the type it is registered under, because
    // AssetHandle::Result casts back from void without a check.
    std::unordered_map<std::type_index, Addressables::Loader> kinds;
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> freedHooks;
    // Pairs an instance with the prefab load it holds, so ReleaseInstance can hand that load back.
    std::vector<std::pair<Ref<GameObject>, std::shared_ptr<detail::LoadState>>> instances;
    int nextHook = 1;
};

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Built on first use with the built-in loaders in place, so a RegisterKind call from another
// file's static initialiser finds a ready store.
Store& TheStore() {
    static Store store = [] {
        Store s;
        s.kinds[typeid(TextAsset)] = [](const std::string& file,
                                        std::string_view address) -> std::shared_ptr<void> {
            return std::make_shared<TextAsset>(TextAsset{std::string(address), ReadFile(file)});
        };
        s.kinds[typeid(Sprite)] = [](const std::string& file,
                                     std::string_view address) -> std::shared_ptr<void> {
            auto size = ReadPngSize(file);
            if (!size) return nullptr;
            return std::make_shared<Sprite>(
                Sprite{std::string(address), static_cast<int>(size->x), static_cast<int>(size->y)});
        };
        s.kinds[typeid(PrefabAsset)] = [](const std::string& file,
                                          std::string_view address) -> std::shared_ptr<void> {
            return PrefabLoader::Parse(ReadFile(file), std::string(address));
        };
        return s;
    }();
    return store;
}

void Free(const std::string& address) {
    auto& st = TheStore();
    st.entries.erase(address);
    // Hooks run from a copy, so one that adds or removes hooks does not disturb this loop; its
    // change counts from the next free. The entry is already gone, so LoadCount gives 0 inside a
    // hook.
    auto hooks = st.freedHooks;
    for (auto& [id, hook] : hooks) hook(address);
}

// Finds or reads the asset; counts the load either way.
std::shared_ptr<void> Acquire(std::type_index kind, const std::string& address) {
    auto& st = TheStore();
    auto it = st.entries.find(address);
    if (it != st.entries.end() && it->second.kind == kind) {
        ++it->second.loads;
        return it->second.asset;
    }
    auto loader = st.kinds.find(kind);
    if (loader == st.kinds.end()) {
        Debug::LogError("no loader for the kind of asset asked for at " + address);
        return nullptr;
    }
    auto file = ContentPaths::Resolve(address);
    if (!file) return nullptr;
    std::shared_ptr<void> asset = loader->second(*file, address);
    // A failed read leaves no entry, so the next load of the address tries the file again.
    if (!asset) return nullptr;
    Entry& e = st.entries[address];
    e.kind = kind;
    e.asset = asset;
    e.loads = 1;
    return asset;
}

}  // namespace

void Addressables::RegisterKind(std::type_index kind, Loader loader) {
    TheStore().kinds[kind] = std::move(loader);
}

std::shared_ptr<detail::LoadState> Addressables::Load(std::type_index kind,
                                                      std::string_view address) {
    auto state = std::make_shared<detail::LoadState>();
    state->address = std::string(address);
    state->kind = kind;
    // The state owns run, so a strong pointer captured here would form a cycle and keep the state
    // alive.
    std::weak_ptr<detail::LoadState> weak = state;
    state->run = [weak] {
        auto s = weak.lock();
        if (!s || s->isDone()) return;
        s->result = Acquire(s->kind, s->address);
        s->status = s->result ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
        s->Complete();
    };
    // Delivered on the main thread in a later step; whoever holds the handle keeps it alive.
    MainThread::Post([state] {
        // WaitForCompletion may have taken run already, and ReleaseState may have cleared it;
        // either way nothing is left to do here. A moved-from function has an unspecified value,
        // hence the explicit null.
        if (state->run) {
            auto run = std::move(state->run);
            state->run = nullptr;
            run();
        }
    });
    return state;
}

// The released flag sits in the shared state, so copies of a handle give back one load between
// them. A failed load has no result and was never counted, so it returns before touching the
// store.
void Addressables::ReleaseState(const std::shared_ptr<detail::LoadState>& state) {
    if (!state || state->released) return;
    state->released = true;
    if (!state->isDone()) {
        state->run = nullptr;  // never delivered, never counted
        return;
    }
    if (!state->result) return;
    auto& st = TheStore();
    auto it = st.entries.find(state->address);
    if (it == st.entries.end()) return;
    // Two loads of one address make the count 2: the first release leaves 1 and the asset stays
    // cached, the second reaches 0 and frees it.
    if (--it->second.loads <= 0) Free(state->address);
}

AssetHandle<GameObject> Addressables::InstantiateAsync(std::string_view address,
                                                       Transform* parent) {
    auto prefabLoad = Load(typeid(PrefabAsset), address);
    auto state = std::make_shared<detail::LoadState>();
    state->address = std::string(address);
    state->kind = typeid(GameObject);
    state->instance = true;
    state->parent = Ref<Transform>(parent);
    // Once the parent is destroyed, its Ref looks the same as no parent. This flag tells them
    // apart, so delivery fails instead of making the object a scene root.
    const bool hadParent = parent != nullptr;
    // The instance is made whether or not the caller keeps the handle; the prefab's load is
    // held weakly here, since it holds this callback.
    std::weak_ptr<detail::LoadState> weakPrefab = prefabLoad;
    auto deliver = [state, weakPrefab, hadParent] {
        auto s = state;
        auto prefabLoad = weakPrefab.lock();
        if (s->isDone() || !prefabLoad) return;
        auto prefab = std::static_pointer_cast<PrefabAsset>(prefabLoad->result);
        if (prefab && !(hadParent && !s->parent)) {
            GameObject* go = PrefabLoader::Instantiate(*prefab, s->parent.get());
            s->createdInstance = go;
            // Sharing ownership with an empty pointer gives a non-null result without a reference
            // count, so dropping handles never deletes the object.
            s->result = std::shared_ptr<GameObject>(std::shared_ptr<void>(), go);  // not owning
            TheStore().instances.emplace_back(Ref<GameObject>(go), prefabLoad);
            s->status = AsyncOperationStatus::Succeeded;
        } else {
            ReleaseState(prefabLoad);
            s->status = AsyncOperationStatus::Failed;
        }
        s->Complete();
    };
    prefabLoad->OnCompleted(deliver);
    // This state is not posted itself; it completes when the prefab's load does. Waiting on the
    // instance's handle therefore runs the prefab's load now, whose completion calls deliver.
    state->run = [weakPrefab] {
        auto prefabLoad = weakPrefab.lock();
        if (prefabLoad && prefabLoad->run) {
            auto run = std::move(prefabLoad->run);
            prefabLoad->run = nullptr;
            run();
        }
    };
    return AssetHandle<GameObject>(state);
}

bool Addressables::ReleaseInstance(GameObject* instance) {
    auto& list = TheStore().instances;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // A null argument must not match, since the Ref of an already destroyed instance also
        // gives null.
        if (it->first.get() != instance || !instance) continue;
        // The load is copied out and the entry erased before Destroy, because erasing invalidates
        // the iterator.
        auto load = it->second;
        list.erase(it);
        Object::Destroy(instance);
        ReleaseState(load);
        return true;
    }
    return false;
}

int Addressables::LoadCount(std::string_view address) {
    auto& st = TheStore();
    auto it = st.entries.find(address);
    return it == st.entries.end() ? 0 : it->second.loads;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a later hook.
int Addressables::OnAssetFreed(std::function<void(const std::string&)> hook) {
    auto& st = TheStore();
    st.freedHooks.emplace_back(st.nextHook, std::move(hook));
    return st.nextHook++;
}

void Addressables::RemoveAssetFreedHook(int id) {
    std::erase_if(TheStore().freedHooks, [id](const auto& h) { return h.first == id; });
}

// Loaders and hooks stay registered, and the hooks are not called for the entries dropped here.
void Addressables::Clear() {
    auto& st = TheStore();
    st.entries.clear();
    st.instances.clear();
}

}  // namespace gd
