#pragma once
// A skeleton shown as part of the screen-space UI: a Graphic that its canvas draws in hierarchy
// order, with the skeleton's origin at the rectangle's pivot. It plays its own AnimationState on
// game time and can be re-initialised with new data (a localized widget swaps in the skeleton
// of the device's language). It is decoration: touches pass through unless raycastTarget is set.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/ui/Graphic.h"

namespace gd {

class SkeletonGraphic : public Graphic {
  public:
    SkeletonGraphic() { raycastTarget(false); }

    const std::shared_ptr<SkeletonDataAsset>& skeletonDataAsset() const { return asset_; }
    // Takes the data without rebuilding; call Initialize(true) to show it (as a re-initialising
    // caller does), or let the first use build it.
    void skeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset) { asset_ = std::move(asset); }
    void skeletonDataAddress(std::string_view address) {
        asset_ = SkeletonDataAsset::Load(address);
    }

    const std::string& initialSkinName() const { return initialSkinName_; }
    void initialSkinName(std::string name) { initialSkinName_ = std::move(name); }
    // Played on track 0 whenever the graphic is (re)initialised; empty: none.
    const std::string& startingAnimation() const { return startingAnimation_; }
    void startingAnimation(std::string name) { startingAnimation_ = std::move(name); }
    bool startingLoop() const { return startingLoop_; }
    void startingLoop(bool v) { startingLoop_ = v; }
    float timeScale() const { return timeScale_; }
    void timeScale(float s) { timeScale_ = s; }

    bool IsValid();
    // Built on first use; null without loadable data.
    Skeleton* skeleton();
    gd::AnimationState* state();

    // Rebuilds the skeleton and the animation state from the current data (with `overwrite`,
    // even when it was built from the same data), wears the initial skin and starts the starting
    // animation. What the old state was playing is dropped without events.
    void Initialize(bool overwrite);
    // Drops the skeleton and the state; nothing is drawn until the next initialisation.
    void Clear();

    // Appends the quads, placed at this object's transform (the rectangle's pivot), in the
    // graphic's colour and the canvas groups' alpha, clipped as the canvas says.
    void Populate(const UIDrawContext& ctx) const override;

    void Update() override;

  private:
    void EnsureBuilt();

    std::shared_ptr<SkeletonDataAsset> asset_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<gd::AnimationState> state_;
    std::unique_ptr<gd::AnimationState> retiredState_;
    bool updating_ = false;
    std::string initialSkinName_;
    std::string startingAnimation_;
    bool startingLoop_ = false;
    float timeScale_ = 1;
};

}  // namespace gd
