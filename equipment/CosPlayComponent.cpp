#include "equipment/CosPlayComponent.h"

#include "data/DataConfig.h"
#include "framework/core/GameComponent.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StartupWork.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"

namespace LW {

GD_REGISTER_TYPE(LW::CosPlayComponent, LW::BaseComponent);

void CosPlayComponent::InIt() {
    // The launch screen shows no fighter: the base skeletons are read behind the loading screen
    // (getSpine reads one at once when it is asked for first).
    for (const std::string& name : sleepBaseSpine)
        gd::StartupWork::Defer("skeleton " + name, [name] {
            if (auto* cosPlay = GameComponent::GetComponent<CosPlayComponent>())
                cosPlay->getSpine(DataConfig::Game_Player_ID, name);
        });
}

void CosPlayComponent::getSpine(int id, const std::string& spinename,
                                std::function<void(SkeletonDataPtr)> skele) {
    auto& owned = sleepSpine[id];
    auto cached = owned.find(spinename);
    if (cached == owned.end()) {
        const std::string path = modelPath + spinename + "/" + spinename + "_SkeletonData.asset";
        auto loaded = dataAsset.find(path);
        if (loaded == dataAsset.end()) {
            gd::Debug::Log(path);
            auto asset =
                gd::Addressables::LoadAssetAsync<gd::SkeletonDataAsset>(path).WaitForCompletion();
            if (!asset || !asset->valid()) {
                // Not recorded, so a later request tries again (the content may be fixed by then).
                gd::Debug::LogError("skeleton data not found: " + path);
                return;
            }
            loaded = dataAsset.emplace(path, std::move(asset)).first;
        }
        cached = owned.emplace(spinename, loaded->second->GetSkeletonData()).first;
        if (!skele) return;
    }
    if (skele) skele(cached->second);
}

void CosPlayComponent::updateSpine(gd::Skeleton* sk, const PartMap& byske,
                                   const std::string& spinename) {
    skin.Clear();
    // Only the player's two base skeletons are loaded at start-up; another fighter's base (the
    // monster's) is loaded here on first use and cached beside them, so that the parts it wears
    // nothing on keep their base look, and its reset finds the base too.
    SkeletonDataPtr base;
    getSpine(DataConfig::Game_Player_ID, spinename,
             [&](SkeletonDataPtr d) { base = std::move(d); });
    for (const std::string& part : sleepSkin) {
        auto worn = byske.find(part);
        const SkeletonDataPtr& from = worn != byske.end() ? worn->second : base;
        if (!from) continue;
        if (const gd::Skin* partSkin = from->FindSkin(part))
            skin.AddSkin(*partSkin);
        else
            gd::Debug::LogError("skeleton " + from->name + " has no skin \"" + part + "\"");
    }
    Apply(sk);
}

void CosPlayComponent::updateSpine(gd::Skeleton* ske, const std::string& spinename) {
    gd::Debug::Log("重置皮肤");
    skin.Clear();
    auto owner = sleepSpine.find(DataConfig::Game_Player_ID);
    if (owner == sleepSpine.end()) return;
    auto it = owner->second.find(spinename);
    if (it == owner->second.end() || !it->second) return;
    if (const gd::Skin* full = it->second->FindSkin("skin_1")) skin.CopySkin(*full);
    Apply(ske);
}

void CosPlayComponent::Apply(gd::Skeleton* sk) {
    if (!sk) return;
    sk->SetSkin(&skin);
    sk->UpdateCache();
    sk->SetSlotsToSetupPose();
}

}  // namespace LW
