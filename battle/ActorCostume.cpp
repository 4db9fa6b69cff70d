/*
 * Chooses who dresses the fighters and contains the composer used when the game's costume
 * component is absent. Current is asked afresh for each dressing and returns an installed
 * replacement, a forwarder to the component, or the built-in composer, in that order. The built-in
 * one loads skeleton data by name through a cache and assembles a new skin from named part skins,
 * falling back to the base skeleton for parts without gear.
 */
#include "battle/ActorCostume.h"

#include "equipment/CosPlayComponent.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/Skin.h"

namespace LW {

namespace {
// A function-local static is built on first use, so Use and Current work whatever the order of
// static initialisation.
std::shared_ptr<ActorCostume>& Slot() {
    static std::shared_ptr<ActorCostume> costume;
    return costume;
}
constexpr const char* kParts[] = {"head", "body", "arm", "leg"};
}  // namespace

namespace {
// Looked up on every call and not stored, so the forwarder follows the component as it appears or
// goes away.
CosPlayComponent* TheCosPlay() {
    return GameEntity::CosPlay() ? GameEntity::CosPlay()
                                 : GameComponent::GetComponent<CosPlayComponent>();
}

// The game's costume component, which also dresses the home model and caches by owner.
class CosPlayCostume final : public ActorCostume {
  public:
    void getSpine(int id, const std::string& spinename,
                  const std::function<void(SpineData)>& callback) override {
        // Without a component the callback is not called at all, so callers cannot count on it.
        if (CosPlayComponent* c = TheCosPlay()) c->getSpine(id, spinename, callback);
    }
    void updateSpine(gd::Skeleton* sk, const SpinePairs& pairs,
                     const std::string& spineName) override {
        if (CosPlayComponent* c = TheCosPlay()) c->updateSpine(sk, pairs, spineName);
    }
    void updateSpine(gd::Skeleton* sk, const std::string& spineName) override {
        if (CosPlayComponent* c = TheCosPlay()) c->updateSpine(sk, spineName);
    }
};
}  // namespace

ActorCostume& ActorCostume::Current() {
    if (auto& slot = Slot()) return *slot;
    // The game's component once it is running; a battle run without the framework (headless
    // balance runs, tests of the battle alone) dresses through the built-in composer.
    static CosPlayCostume game;
    // Static, so its cache of loaded skeletons lasts from one battle to the next.
    static SkeletonCostume builtIn;
    if (TheCosPlay()) return game;
    return builtIn;
}

void ActorCostume::Use(std::shared_ptr<ActorCostume> costume) {
    Slot() = std::move(costume);
}

SpineData SkeletonCostume::Load(const std::string& spinename) {
    if (auto it = cache_.find(spinename); it != cache_.end()) return it->second;
    const std::string path = "Bundle/Spine/" + spinename + "/" + spinename + "_SkeletonData.asset";
    auto asset = gd::SkeletonDataAsset::Load(path);
    // An empty result is cached as well, and later requests for that name get the same null.
    SpineData data = asset->GetSkeletonData();
    // A failed load has been logged by the loader; remember it so it is not retried every blow.
    cache_.emplace(spinename, data);
    return data;
}

void SkeletonCostume::getSpine(int, const std::string& spinename,
                               const std::function<void(SpineData)>& callback) {
    SpineData data = Load(spinename);
    // A failed load skips the callback, which therefore never receives null from here.
    if (data && callback) callback(data);
}

void SkeletonCostume::updateSpine(gd::Skeleton* sk, const SpinePairs& pairs,
                                  const std::string& spineName) {
    if (!sk) return;
    SpineData base = Load(spineName);
    gd::Skin skin("newSkin");
    for (const char* part : kParts) {
        auto it = pairs.find(part);
        // A part that is absent from the pairs, or present with null data, comes from the base.
        // With only "arm" worn, head, body and leg are the base's. If the chosen data has no skin
        // named after the part, nothing is added for it.
        const SpineData& from = it != pairs.end() && it->second ? it->second : base;
        if (!from) continue;
        if (const gd::Skin* partSkin = from->FindSkin(part)) skin.AddSkin(*partSkin);
    }
    sk->SetSkin(&skin);
    sk->UpdateCache();
    // Slots keep their old attachments until reset, so this must follow SetSkin for the new pieces
    // to show.
    sk->SetSlotsToSetupPose();
}

void SkeletonCostume::updateSpine(gd::Skeleton* sk, const std::string& spineName) {
    gd::Debug::Log("重置皮肤");
    if (!sk) return;
    SpineData base = Load(spineName);
    // If the base data or its "skin_1" is missing, the skeleton keeps the skin it has.
    if (!base) return;
    const gd::Skin* full = base->FindSkin("skin_1");
    if (!full) return;
    gd::Skin skin("newSkin");
    skin.CopySkin(*full);
    sk->SetSkin(&skin);
    sk->UpdateCache();
    sk->SetSlotsToSetupPose();
}

}  // namespace LW
