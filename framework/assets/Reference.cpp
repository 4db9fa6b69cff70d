/*
 * Thin wrappers over the addressable store that pass each finished load to the caller's callback.
 */
#include "framework/assets/Reference.h"

#include "platform/assets/Prefab.h"
#include "platform/assets/Sprite.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::Reference, gd::Behaviour);

// The name is given without its extension, since ".prefab" is added here and in LoadPrefabs;
// LoadSprite uses its address unchanged. The callback may be empty.
void Reference::InstantiatePrefabs(const std::string& assetName,
                                   std::function<void(gd::GameObject*)> action) {
    auto handle = gd::Addressables::InstantiateAsync(assetName + ".prefab");
    handle.Completed([action](gd::AssetHandle<gd::GameObject> h) {
        if (action) action(h.Result().get());
    });
}

void Reference::LoadPrefabs(const std::string& assetName,
                            std::function<void(std::shared_ptr<gd::PrefabAsset>)> action) {
    auto handle = gd::Addressables::LoadAssetAsync<gd::PrefabAsset>(assetName + ".prefab");
    handle.Completed([action](gd::AssetHandle<gd::PrefabAsset> h) {
        if (action) action(h.Result());
    });
}

// The request is released only after the callback returns, so it is still held while the callback
// uses the picture.
void Reference::LoadSprite(const std::string& assetName,
                           std::function<void(std::shared_ptr<gd::Sprite>)> callback) {
    auto handle = gd::Addressables::LoadAssetAsync<gd::Sprite>(assetName);
    handle.Completed([callback](gd::AssetHandle<gd::Sprite> h) {
        if (!callback) return;  // the request is kept
        callback(h.Result());
        gd::Addressables::Release(h);
    });
}

}  // namespace LW
