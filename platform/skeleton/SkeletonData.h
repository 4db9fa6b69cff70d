#pragma once
// The shared, immutable description of a skeleton: its rig (bones and slots in setup pose),
// skins and animations. Loaded once from a skeleton file; every Skeleton instance and
// AnimationState built on it shares it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skin.h"

namespace gd {

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of the parent bone; -1 for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    int index = 0;  // the slot's place in the setup draw order, back to front
    std::string name;
    int bone = 0;
    Color color = Color::white();
    std::optional<std::string> attachment;  // shown in the setup pose
};

class SkeletonData {
  public:
    std::string name;
    std::string file;  // the content address (or path) it was loaded from
    Vector2 size;      // nominal figure size, 0 when the file gives none
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::shared_ptr<const Skin>> skins;  // in file order
    std::vector<std::shared_ptr<const Animation>> animations;

    const BoneData* FindBone(std::string_view boneName) const;
    int FindBoneIndex(std::string_view boneName) const;
    const SlotData* FindSlot(std::string_view slotName) const;
    int FindSlotIndex(std::string_view slotName) const;
    // A skin by name ("head", "skin_1"...), or null.
    const Skin* FindSkin(std::string_view skinName) const;
    std::shared_ptr<const Skin> FindSkinShared(std::string_view skinName) const;
    // The skin named "default", consulted where the current skin has no entry; may be null.
    const Skin* defaultSkin() const { return FindSkin("default"); }
    const Animation* FindAnimation(std::string_view animationName) const;
};

}  // namespace gd
