/*
 * Keeps a skeleton instance for a scene object, builds it on demand and feeds its quads to the
 * frame's draw list through a callback registered on enable. Building goes through Initialize,
 * which ends in OnInitialized, where the animated subclass makes an AnimationState for the new
 * skeleton. Update then advances that state and poses the bones, while drawing refreshes the world
 * transforms and appends the mesh.
 */
#include "platform/skeleton/SkeletonRenderer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonMesh.h"

namespace gd {

GD_REGISTER_TYPE(gd::SkeletonRenderer, gd::Behaviour);
GD_REGISTER_TYPE(gd::SkeletonAnimation, gd::SkeletonRenderer);

namespace detail {
// Returns null without usable data. An unknown skin name is only logged: the skeleton is still
// returned, in its setup pose.
std::unique_ptr<Skeleton> BuildSkeleton(const std::shared_ptr<SkeletonDataAsset>& asset,
                                        const std::string& skinName, const std::string& owner) {
    if (!asset || !asset->valid()) return nullptr;
    auto sk = std::make_unique<Skeleton>(asset->GetSkeletonData());
    const SkeletonData& data = sk->data();
    if (!skinName.empty()) {
        if (!sk->SetSkin(skinName))
            Debug::LogError(owner + ": skeleton " + data.name + " has no skin \"" + skinName +
                            "\"");
    } else if (!data.skins.empty()) {
        sk->SetSkin(data.skins.front().get());
    }
    sk->SetSlotsToSetupPose();
    sk->UpdateWorldTransform();
    return sk;
}
}  // namespace detail

SkeletonRenderer::~SkeletonRenderer() {
    Unregister();
}

void SkeletonRenderer::skeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset) {
    const bool changed = asset != asset_;
    asset_ = std::move(asset);
    // If nothing has been built yet, the build waits for the first skeleton() call. A null asset
    // given after a build drops the old skeleton.
    if (changed && skeleton_) Initialize(true);
}

void SkeletonRenderer::skeletonDataAddress(std::string_view address) {
    skeletonDataAsset(SkeletonDataAsset::Load(address));
}

void SkeletonRenderer::sortingOrder(int order) {
    sortingOrder_ = order;
    if (drawSource_) DrawSources::SetOrder(drawSource_, order);
}

bool SkeletonRenderer::valid() {
    return skeleton() != nullptr;
}

Skeleton* SkeletonRenderer::skeleton() {
    if (!skeleton_ && asset_ && asset_->valid()) Initialize(false);
    return skeleton_.get();
}

void SkeletonRenderer::Initialize(bool overwrite) {
    // Whether the data is the same is judged by comparing the shared pointers, not their contents.
    if (!overwrite && skeleton_ && asset_ && skeleton_->dataShared() == asset_->GetSkeletonData())
        return;
    skeleton_ = detail::BuildSkeleton(asset_, initialSkinName_,
                                      gameObject() ? gameObject()->name() : "skeleton");
    // Runs even when the build gave null, so a subclass can drop what belonged to the old
    // skeleton.
    OnInitialized();
}

void SkeletonRenderer::PopulateDraw(DrawList& out) {
    Skeleton* sk = skeleton();
    if (!sk || !gameObject()) return;
    sk->UpdateWorldTransform();
    SkeletonMesh::Append(*sk, transform()->LocalToWorld(), color_, gameObject()->GetInstanceID(),
                         out);
}

void SkeletonRenderer::OnEnable() {
    if (drawSource_) return;
    drawSource_ =
        DrawSources::Add(sortingOrder_, [self = Ref<SkeletonRenderer>(this)](DrawList& out) {
            // The Ref is checked on each call, so a component that is gone or inactive draws
            // nothing.
            if (auto* r = self.get(); r && r->isActiveAndEnabled()) r->PopulateDraw(out);
        });
}

void SkeletonRenderer::OnDisable() {
    Unregister();
}
void SkeletonRenderer::OnDestroy() {
    Unregister();
}

// Zero means not registered, which lets OnDisable, OnDestroy and the destructor all call this in
// turn.
void SkeletonRenderer::Unregister() {
    if (!drawSource_) return;
    DrawSources::Remove(drawSource_);
    drawSource_ = 0;
}

void SkeletonAnimation::AnimationName(std::string name) {
    animationName_ = std::move(name);
    // Uses loop_ as it is now, so set loop before the name. Without a state, the name waits for
    // OnInitialized.
    if (state_ && !animationName_.empty()) state_->SetAnimation(0, animationName_, loop_);
}

AnimationState* SkeletonAnimation::state() {
    // Called for its side effect: a first build also creates state_.
    skeleton();
    return state_.get();
}

void SkeletonAnimation::ClearState() {
    if (!state()) return;
    state_->ClearTracks();
    skeleton_->SetToSetupPose();
}

void SkeletonAnimation::OnInitialized() {
    if (updating_)
        retiredState_ = std::move(state_);
    else
        state_.reset();
    if (!skeleton_) return;
    state_ = std::make_unique<AnimationState>(skeleton_->dataShared());
    if (!animationName_.empty()) state_->SetAnimation(0, animationName_, loop_);
}

void SkeletonAnimation::Update() {
    if (!state()) return;
    updating_ = true;
    state_->Update(Time::deltaTime() * timeScale_);
    updating_ = false;
    retiredState_.reset();
    // A handler may have rebuilt the skeleton; read it again.
    if (!skeleton_ || !state_ || !updatePose_) return;
    // Apply changes the pose, so the world matrices have to be worked out again after it.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace gd
