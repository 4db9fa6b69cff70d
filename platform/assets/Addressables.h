#pragma once
// The addressable asset store: assets by full address ("Bundle/UIPrefab/UILoadingPanel.prefab"),
// delivered on the main thread in a later frame (or at once when waited for), counted per load
// and freed when the last load is released. Instances of prefabs are created and released here
// too. Each kind of asset registers how its file is read (see RegisterKind); text, sprites and
// prefabs are built in, audio clips and skeleton data register from their own layers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"

namespace gd {

class GameObject;
class Transform;

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace detail {
struct LoadState : AsyncOperation {
    std::string address;
    std::type_index kind = typeid(void);
    std::shared_ptr<void> result;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool released = false;
    bool instance = false;
    Transform* parentAtRequest = nullptr;  // used only within the request's delivery
    Ref<Transform> parent;
    Ref<GameObject> createdInstance;
    std::function<void()> run;  // performs the load; cleared once run
};
}  // namespace detail

// A load in flight or done. Copyable; all copies share the one load.
template <class T>
class AssetHandle {
  public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::LoadState> s) : state_(std::move(s)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->isDone(); }
    AsyncOperationStatus Status() const {
        return state_ ? state_->status : AsyncOperationStatus::None;
    }
    const std::string& address() const { return state_->address; }
    // The asset (null until done, or when it could not be loaded).
    std::shared_ptr<T> Result() const {
        return state_ ? std::static_pointer_cast<T>(state_->result) : nullptr;
    }
    // Runs on the main thread when the load completes (at once if it has).
    void Completed(std::function<void(AssetHandle<T>)> callback) const {
        if (!state_) return;
        // Weak: the load keeps its callbacks, so a strong handle here would keep a load that
        // never completes (the run ended first) alive forever.
        std::weak_ptr<detail::LoadState> weak = state_;
        state_->OnCompleted([weak, callback] {
            if (auto s = weak.lock()) callback(AssetHandle<T>(s));
        });
    }
    // Completes the load now (running its completion callbacks) and returns the asset.
    std::shared_ptr<T> WaitForCompletion() const {
        if (state_ && !state_->isDone() && state_->run) {
            auto run = std::move(state_->run);
            state_->run = nullptr;
            run();
        }
        return Result();
    }
    // For co_await WaitForOperation{handle.operation()}.
    std::shared_ptr<AsyncOperation> operation() const { return state_; }
    const std::shared_ptr<detail::LoadState>& state() const { return state_; }

  private:
    std::shared_ptr<detail::LoadState> state_;
};

class Addressables {
  public:
    // Reads one asset of a kind from its file; null when the file is not of that kind.
    using Loader =
        std::function<std::shared_ptr<void>(const std::string& file, std::string_view address)>;
    template <class T>
    static void RegisterKind(Loader loader) {
        RegisterKind(typeid(T), std::move(loader));
    }
    static void RegisterKind(std::type_index kind, Loader loader);

    template <class T>
    static AssetHandle<T> LoadAssetAsync(std::string_view address) {
        return AssetHandle<T>(Load(typeid(T), address));
    }
    // Hands a load back; the asset is freed when its last load is released. Twice does nothing.
    template <class T>
    static void Release(const AssetHandle<T>& handle) {
        ReleaseState(handle.state());
    }

    // A new object from the prefab at `address`, under `parent` (null: a root of the active
    // scene) in local placement. The instance holds a load of its prefab until ReleaseInstance.
    static AssetHandle<GameObject> InstantiateAsync(std::string_view address,
                                                    Transform* parent = nullptr);
    // Destroys an instance made by InstantiateAsync and releases its load; false for any other.
    static bool ReleaseInstance(GameObject* instance);

    // How many loads of the address are held (0 when the asset is not in memory).
    static int LoadCount(std::string_view address);
    // Called with the address when an asset is freed (the renderer drops its texture).
    static int OnAssetFreed(std::function<void(const std::string& address)> hook);
    static void RemoveAssetFreedHook(int id);
    // Forgets every cached asset and load (a new run in the same process).
    static void Clear();

  private:
    static std::shared_ptr<detail::LoadState> Load(std::type_index kind, std::string_view address);
    static void ReleaseState(const std::shared_ptr<detail::LoadState>& state);
};

}  // namespace gd
