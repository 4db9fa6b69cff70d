/*
 * Holds one posable instance of shared skeleton data: current bone and slot values beside pointers
 * to their setup values. Attachment names are resolved through the active skin and then the
 * default skin, and the setup attachments are cached so that resetting the pose needs no lookup.
 * Changing the skin rebuilds that cache. Once local bone values have been changed,
 * UpdateWorldTransform must run to bring the world matrices up to date.
 */
#include "platform/skeleton/Skeleton.h"

namespace gd {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
    bones_.resize(data_->bones.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        // Points into data_, whose shared ownership keeps the setup data alive as long as this
        // skeleton.
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = data_->slots[i].bone;
    }
    // Sized before UpdateCache writes to it by index; SetToSetupPose then reads the filled cache.
    setupAttachments_.resize(slots_.size());
    UpdateCache();
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data_->FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

void Skeleton::SetSkin(const Skin* skin) {
    // Passing the skeleton's own skin must stop here, since the next line would clear the source
    // before it was read.
    if (skin == &skin_) return;
    skin_.Clear();
    hasSkin_ = skin != nullptr;
    if (skin) skin_.AddSkin(*skin);
    UpdateCache();
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const Skin* s = data_->FindSkin(skinName);
    // An unknown name leaves the current skin in place.
    if (!s) return false;
    SetSkin(s);
    return true;
}

std::shared_ptr<const RegionAttachment> Skeleton::GetAttachment(int slotIndex,
                                                                std::string_view name) const {
    // An empty name means no attachment, which is how a hiding key reaches this point.
    if (name.empty() || slotIndex < 0 || slotIndex >= static_cast<int>(slots_.size()))
        return nullptr;
    const std::string& slotName = data_->slots[slotIndex].name;
    // A name missing from the active skin falls through to the default skin, so a skin need only
    // hold what differs.
    if (hasSkin_)
        if (const auto& a = skin_.GetAttachment(slotName, name)) return a;
    if (const Skin* d = data_->defaultSkin()) return d->GetAttachment(slotName, name);
    return nullptr;
}

// The result says only whether the slot index was valid. A name that resolves to nothing still
// returns true and leaves the slot without an attachment.
bool Skeleton::SetAttachment(int slotIndex, std::string_view name) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots_.size())) return false;
    Slot& s = slots_[slotIndex];
    if (s.attachmentName != name) s.attachmentName = name;
    s.attachment = GetAttachment(slotIndex, name);
    return true;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view name) {
    return SetAttachment(data_->FindSlotIndex(slotName), name);
}

void Skeleton::UpdateCache() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const auto& setup = data_->slots[i].attachment;
        setupAttachments_[i] = setup ? GetAttachment(static_cast<int>(i), *setup) : nullptr;
        // The displayed attachment is looked up again by its stored name, so a skin change shows
        // at once without resetting the pose.
        slots_[i].attachment = GetAttachment(static_cast<int>(i), slots_[i].attachmentName);
    }
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.color = s.data->color;
        const auto& setup = s.data->attachment;
        if (setup) {
            if (s.attachmentName != *setup) s.attachmentName = *setup;
        } else {
            s.attachmentName.clear();
        }
        // Takes the cached pointer because AnimationState::Apply resets the slots on each call.
        s.attachment = setupAttachments_[i];
    }
}

void Skeleton::UpdateWorldTransform() {
    // Placement of the whole skeleton. Only bones without a parent use it directly; the others
    // inherit it through their parent's world matrix.
    const Affine2D rootPlacement = Affine2D::TRS({x, y}, 0, {scaleX, scaleY});
    for (auto& b : bones_) {
        const Affine2D local = Affine2D::TRS({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
        // Parents come before their children, so the parent's world is already current.
        b.world = (b.parent >= 0 ? bones_[b.parent].world : rootPlacement) * local;
    }
}

}  // namespace gd
