#include "platform/skeleton/SkeletonGraphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonMesh.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace gd {

GD_REGISTER_TYPE(gd::SkeletonGraphic, gd::Graphic);

bool SkeletonGraphic::IsValid() {
    return skeleton() != nullptr;
}

Skeleton* SkeletonGraphic::skeleton() {
    if (!skeleton_ && asset_ && asset_->valid()) Initialize(false);
    return skeleton_.get();
}

gd::AnimationState* SkeletonGraphic::state() {
    skeleton();
    // Without a skeleton (its file missing or broken, which was logged) playbacks still run their
    // course: every animation is unknown and ends at the next update, so a screen that waits for
    // one to complete goes on instead of waiting forever.
    if (!state_ && !skeleton_) {
        auto none = std::make_shared<SkeletonData>();
        none->name = asset_ && !asset_->address().empty()
                         ? asset_->address()
                         : (gameObject() ? gameObject()->name() : std::string("skeleton"));
        state_ = std::make_unique<gd::AnimationState>(std::move(none));
    }
    return state_.get();
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (!overwrite && skeleton_ && asset_ && skeleton_->dataShared() == asset_->GetSkeletonData())
        return;
    if (updating_)
        retiredState_ = std::move(state_);
    else
        state_.reset();
    skeleton_ = detail::BuildSkeleton(asset_, initialSkinName_,
                                      gameObject() ? gameObject()->name() : "skeleton");
    if (!skeleton_) return;
    state_ = std::make_unique<gd::AnimationState>(skeleton_->dataShared());
    if (!startingAnimation_.empty()) {
        state_->SetAnimation(0, startingAnimation_, startingLoop_);
        state_->Update(0);
        state_->Apply(*skeleton_);
        skeleton_->UpdateWorldTransform();
    }
}

void SkeletonGraphic::Clear() {
    if (updating_)
        retiredState_ = std::move(state_);
    else
        state_.reset();
    skeleton_.reset();
}

void SkeletonGraphic::EnsureBuilt() {
    if (skeleton_)
        skeleton_->UpdateWorldTransform();
    else
        skeleton();
}

void SkeletonGraphic::Populate(const UIDrawContext& ctx) const {
    // Drawing may build the skeleton on first use and refreshes its world transforms: caches of
    // what is drawn, not state a caller sees change.
    auto* self = const_cast<SkeletonGraphic*>(this);
    self->EnsureBuilt();
    if (!skeleton_ || !ctx.list || !gameObject()) return;
    DrawList& out = *ctx.list;
    const std::size_t first = out.commands.size();
    SkeletonMesh::Append(*skeleton_, transform()->LocalToWorld(), FinalColor(ctx),
                         gameObject()->GetInstanceID(), out);
    for (std::size_t i = first; i < out.commands.size(); ++i) {
        out.commands[i].clipped = ctx.clipped;
        out.commands[i].clip = ctx.clip;
    }
}

void SkeletonGraphic::Update() {
    if (!state()) return;
    updating_ = true;
    state_->Update(Time::deltaTime() * timeScale_);
    updating_ = false;
    retiredState_.reset();
    if (!skeleton_ || !state_) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace gd
