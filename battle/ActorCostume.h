#pragma once
// How the fighters get dressed: skeleton data of a gear piece by resource id and skeleton name,
// a skin composed from the worn pieces over the base skeleton, and the reset to the base look.
// The game's costume component does this for the home model too; the fighters reach it through
// this seam so that the battle builds, runs and is tested on its own. Use() re-points it.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace gd {
class Skeleton;
class SkeletonData;
}  // namespace gd

namespace LW {

using SpineData = std::shared_ptr<const gd::SkeletonData>;
// Body part ("head", "body", "arm", "leg") -> the worn piece's skeleton data.
using SpinePairs = std::map<std::string, SpineData>;

class ActorCostume {
  public:
    virtual ~ActorCostume() = default;
    // Hands the skeleton data `spinename` (loaded once, then cached) to `callback` before
    // returning.
    virtual void getSpine(int id, const std::string& spinename,
                          const std::function<void(SpineData)>& callback) = 0;
    // Each part in `pairs` wears that piece's part skin, the others the base skeleton's.
    virtual void updateSpine(gd::Skeleton* sk, const SpinePairs& pairs,
                             const std::string& spineName) = 0;
    // Back to the base skeleton's full skin "skin_1".
    virtual void updateSpine(gd::Skeleton* sk, const std::string& spineName) = 0;

    // The costume in use: the one Use() set, else the game's costume component when it runs,
    // else the built-in composer below.
    static ActorCostume& Current();
    // null: back to the built-in one.
    static void Use(std::shared_ptr<ActorCostume> costume);
};

// The built-in costume: skeleton data read from "Bundle/Spine/N/N_SkeletonData.asset", cached by
// name for the run, composed in the order head, body, arm, leg.
class SkeletonCostume final : public ActorCostume {
  public:
    void getSpine(int id, const std::string& spinename,
                  const std::function<void(SpineData)>& callback) override;
    void updateSpine(gd::Skeleton* sk, const SpinePairs& pairs,
                     const std::string& spineName) override;
    void updateSpine(gd::Skeleton* sk, const std::string& spineName) override;

  private:
    SpineData Load(const std::string& spinename);
    std::map<std::string, SpineData> cache_;
};

}  // namespace LW
