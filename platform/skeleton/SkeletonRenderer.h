#pragma once
// Scene components that show a skeleton.
//   SkeletonRenderer: draws a skeleton at its object's transform, in the frame's draw list at
//     its sortingOrder (the "mesh renderer" order the guide lifts).
//   SkeletonAnimation: a SkeletonRenderer with an AnimationState driven by game time; the
//     fighters and the battle's start animation use it.
// Fields can be set in any order (a prefab sets them after the component is created); the
// skeleton is built on first use, and giving new data rebuilds it.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"

namespace gd {

class SkeletonRenderer : public Behaviour {
  public:
    ~SkeletonRenderer() override;

    const std::shared_ptr<SkeletonDataAsset>& skeletonDataAsset() const { return asset_; }
    // New data (a different asset) rebuilds the skeleton at once if it was built.
    void skeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset);
    // Loads the asset at a content address ("Bundle/Spine/N/N_SkeletonData.asset").
    void skeletonDataAddress(std::string_view address);

    // The skin worn after (re)initialising; empty: the file's first skin.
    const std::string& initialSkinName() const { return initialSkinName_; }
    void initialSkinName(std::string name) { initialSkinName_ = std::move(name); }

    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int order);
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }

    bool valid();
    // The skeleton instance, built on first use; null without loadable data. It stays the same
    // object until the next Initialize(true) or new data.
    Skeleton* skeleton();

    // Builds the skeleton from the data: initial skin, setup pose. Without `overwrite` an
    // already built skeleton of the same data is kept.
    virtual void Initialize(bool overwrite);

    // Appends this skeleton's quads to `out` (the draw source calls it).
    void PopulateDraw(DrawList& out);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Called after the skeleton was (re)built.
    virtual void OnInitialized() {}

    std::unique_ptr<Skeleton> skeleton_;

  private:
    void Unregister();

    std::shared_ptr<SkeletonDataAsset> asset_;
    std::string initialSkinName_;
    int sortingOrder_ = 0;
    Color color_ = Color::white();
    int drawSource_ = 0;
};

class SkeletonAnimation : public SkeletonRenderer {
  public:
    // The animation started on track 0 when the skeleton is built; empty: none.
    const std::string& AnimationName() const { return animationName_; }
    void AnimationName(std::string name);
    bool loop() const { return loop_; }
    void loop(bool value) { loop_ = value; }
    float timeScale() const { return timeScale_; }
    void timeScale(float s) { timeScale_ = s; }
    // Whether each frame's update also poses the skeleton (on by default). A headless run that
    // needs only the animations' timing and their events (a balance simulation) turns it off;
    // drawing poses the skeleton itself either way.
    bool updatePose() const { return updatePose_; }
    void updatePose(bool value) { updatePose_ = value; }

    // The animation state, built with the skeleton; null without loadable data.
    AnimationState* state();
    // Drops all tracks and their queued events and puts the skeleton to its setup pose.
    void ClearState();

    void Update() override;

  protected:
    void OnInitialized() override;

  private:
    std::unique_ptr<AnimationState> state_;
    // A state replaced by an event handler while it updates lives until its update returns.
    std::unique_ptr<AnimationState> retiredState_;
    bool updating_ = false;
    std::string animationName_;
    bool loop_ = false;
    float timeScale_ = 1;
    bool updatePose_ = true;
};

namespace detail {
// Builds a skeleton wearing `skinName` (empty: the data's first skin); logs unknown skins.
std::unique_ptr<Skeleton> BuildSkeleton(const std::shared_ptr<SkeletonDataAsset>& asset,
                                        const std::string& skinName, const std::string& owner);
}  // namespace detail

}  // namespace gd
