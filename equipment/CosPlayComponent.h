#pragma once
// Costume composition: skeleton data cached by owner and name, one working skin composed from
// the worn pieces' part skins over a base skeleton, and the reset to a base skeleton's full look.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/core/BaseComponent.h"
#include "platform/skeleton/Skin.h"

namespace gd {
class Skeleton;
class SkeletonData;
class SkeletonDataAsset;
}  // namespace gd

namespace LW {

class CosPlayComponent : public BaseComponent {
  public:
    using SkeletonDataPtr = std::shared_ptr<const gd::SkeletonData>;
    // Part name -> the skeleton data of the piece worn there.
    using PartMap = std::map<std::string, SkeletonDataPtr>;

    // Owner id (a piece's resource id, or the player id for the base skeletons) -> name -> data.
    std::map<int, std::map<std::string, SkeletonDataPtr>> sleepSpine;
    // Asset path -> the loaded asset: an asset shared by several owners is loaded once.
    std::map<std::string, std::shared_ptr<gd::SkeletonDataAsset>> dataAsset;
    std::string modelPath = "Bundle/Spine/";
    std::array<std::string, 4> sleepSkin{"head", "body", "arm", "leg"};
    gd::Skin skin{"newSkin"};
    std::array<std::string, 2> sleepBaseSpine{"front_spine_moster_1", "side_spine_moster_1"};

    // Preloads the player's two base skeletons.
    void InIt() override;

    // Caches the skeleton `spinename` under owner `id` (loading it on first use, blocking) and
    // hands it to `skele` before returning. A skeleton that cannot be loaded is logged as an
    // error and `skele` is not called.
    void getSpine(int id, const std::string& spinename,
                  std::function<void(SkeletonDataPtr)> skele = nullptr);
    // Dresses `sk`: for each part in order, the worn piece's part skin, else the base skeleton's
    // (a base not cached yet is loaded under the player id first).
    void updateSpine(gd::Skeleton* sk, const PartMap& byske, const std::string& spinename);
    // Back to the base skeleton's full look "skin_1"; without that base loaded only the working
    // skin is cleared.
    void updateSpine(gd::Skeleton* ske, const std::string& spinename);

  private:
    void Apply(gd::Skeleton* sk);
};

}  // namespace LW
