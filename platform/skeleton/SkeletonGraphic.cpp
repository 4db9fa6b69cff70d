#include "platform/skeleton/SkeletonGraphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonMesh.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace gd {

GD_REGISTER_TYPE(gd::SkeletonGraphic, gd::Behaviour);

SkeletonGraphic::~SkeletonGraphic() { Unregister(); }

void SkeletonGraphic::sortingOrder(int order) {
    sortingOrder_ = order;
    if (drawSource_) DrawSources::SetOrder(drawSource_, order);
}

bool SkeletonGraphic::IsValid() { return skeleton() != nullptr; }

Skeleton* SkeletonGraphic::skeleton() {
    if (!skeleton_ && asset_ && asset_->valid()) Initialize(false);
    return skeleton_.get();
}

gd::AnimationState* SkeletonGraphic::state() {
    skeleton();
    return state_.get();
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (!overwrite && skeleton_ && asset_ && skeleton_->dataShared() == asset_->GetSkeletonData()) return;
    if (updating_)
        retiredState_ = std::move(state_);
    else
        state_.reset();
    skeleton_ = detail::BuildSkeleton(asset_, initialSkinName_, gameObject() ? gameObject()->name() : "skeleton");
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

void SkeletonGraphic::PopulateDraw(DrawList& out, Color multiplier) {
    Skeleton* sk = skeleton();
    if (!sk || !gameObject()) return;
    sk->UpdateWorldTransform();
    const Color c{color_.r * multiplier.r, color_.g * multiplier.g, color_.b * multiplier.b, color_.a * multiplier.a};
    SkeletonMesh::Append(*sk, transform()->LocalToWorld(), c, gameObject()->GetInstanceID(), out);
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

void SkeletonGraphic::OnEnable() {
    if (drawSource_) return;
    drawSource_ = DrawSources::Add(sortingOrder_, [self = Ref<SkeletonGraphic>(this)](DrawList& out) {
        if (auto* g = self.get(); g && g->isActiveAndEnabled()) g->PopulateDraw(out);
    });
}

void SkeletonGraphic::OnDisable() { Unregister(); }
void SkeletonGraphic::OnDestroy() { Unregister(); }

void SkeletonGraphic::Unregister() {
    if (!drawSource_) return;
    DrawSources::Remove(drawSource_);
    drawSource_ = 0;
}

}  // namespace gd
