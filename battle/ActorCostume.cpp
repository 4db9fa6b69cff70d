#include "battle/ActorCostume.h"

#include "platform/engine/Debug.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/Skin.h"

namespace LW {

namespace {
std::shared_ptr<ActorCostume>& Slot() {
    static std::shared_ptr<ActorCostume> costume;
    return costume;
}
constexpr const char* kParts[] = {"head", "body", "arm", "leg"};
}  // namespace

ActorCostume& ActorCostume::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<SkeletonCostume>();
    return *slot;
}

void ActorCostume::Use(std::shared_ptr<ActorCostume> costume) {
    Slot() = std::move(costume);
}

SpineData SkeletonCostume::Load(const std::string& spinename) {
    if (auto it = cache_.find(spinename); it != cache_.end()) return it->second;
    const std::string path = "Bundle/Spine/" + spinename + "/" + spinename + "_SkeletonData.asset";
    auto asset = gd::SkeletonDataAsset::Load(path);
    SpineData data = asset->GetSkeletonData();
    // A failed load has been logged by the loader; remember it so it is not retried every blow.
    cache_.emplace(spinename, data);
    return data;
}

void SkeletonCostume::getSpine(int, const std::string& spinename,
                               const std::function<void(SpineData)>& callback) {
    SpineData data = Load(spinename);
    if (data && callback) callback(data);
}

void SkeletonCostume::updateSpine(gd::Skeleton* sk, const SpinePairs& pairs,
                                  const std::string& spineName) {
    if (!sk) return;
    SpineData base = Load(spineName);
    gd::Skin skin("newSkin");
    for (const char* part : kParts) {
        auto it = pairs.find(part);
        const SpineData& from = it != pairs.end() && it->second ? it->second : base;
        if (!from) continue;
        if (const gd::Skin* partSkin = from->FindSkin(part)) skin.AddSkin(*partSkin);
    }
    sk->SetSkin(&skin);
    sk->UpdateCache();
    sk->SetSlotsToSetupPose();
}

void SkeletonCostume::updateSpine(gd::Skeleton* sk, const std::string& spineName) {
    gd::Debug::Log("重置皮肤");
    if (!sk) return;
    SpineData base = Load(spineName);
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
