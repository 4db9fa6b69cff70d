/*
 * Resolves bones, slots, skins and animations by exact name, using linear scans that return the
 * first match. The pointer lookups for bones and slots go through the index lookups, so their -1
 * for an unknown name becomes null.
 */
#include "platform/skeleton/SkeletonData.h"

namespace gd {

const BoneData* SkeletonData::FindBone(std::string_view boneName) const {
    const int i = FindBoneIndex(boneName);
    // The index stored in the bone is used as a vector position, so bones[i].index must equal i.
    return i < 0 ? nullptr : &bones[i];
}

int SkeletonData::FindBoneIndex(std::string_view boneName) const {
    for (const auto& b : bones)
        if (b.name == boneName) return b.index;
    return -1;
}

const SlotData* SkeletonData::FindSlot(std::string_view slotName) const {
    const int i = FindSlotIndex(slotName);
    return i < 0 ? nullptr : &slots[i];
}

int SkeletonData::FindSlotIndex(std::string_view slotName) const {
    for (const auto& s : slots)
        if (s.name == slotName) return s.index;
    return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
    return FindSkinShared(skinName).get();
}

std::shared_ptr<const Skin> SkeletonData::FindSkinShared(std::string_view skinName) const {
    for (const auto& s : skins)
        if (s->name() == skinName) return s;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a->name() == animationName) return a.get();
    return nullptr;
}

}  // namespace gd
