#pragma once
// One posable instance of a SkeletonData: bones and slots with their current pose, the skin it
// wears, and the world transforms computed from the pose.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/skeleton/SkeletonData.h"

namespace gd {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
    Affine2D world;  // skeleton space, valid after UpdateWorldTransform
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color = Color::white();
    std::string attachmentName;  // empty: nothing shown
    std::shared_ptr<const RegionAttachment> attachment;
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataShared() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    // Slots in draw order, back to front.
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // Wears a copy of `skin` (null: no skin). The copy matters: callers compose one working skin
    // and apply it to several skeletons in turn, and each must keep what it was given. Refreshes
    // the attachment cache; the slots keep their attachment names.
    void SetSkin(const Skin* skin);
    // Wears the data's skin of that name; false (and nothing changes) when there is none.
    bool SetSkin(std::string_view skinName);
    const Skin& skin() const { return skin_; }
    bool hasSkin() const { return hasSkin_; }

    // What the skeleton draws for (slot, attachment name): the worn skin's entry, else the
    // data's "default" skin's; null when neither has one.
    std::shared_ptr<const RegionAttachment> GetAttachment(int slotIndex,
                                                          std::string_view name) const;
    // Shows attachment `name` in the slot (empty: nothing). False when the slot does not exist.
    bool SetAttachment(int slotIndex, std::string_view name);
    bool SetAttachment(std::string_view slotName, std::string_view name);

    // Re-resolves every slot's attachment name (current and setup) through the worn skin, so a
    // changed skin shows at once.
    void UpdateCache();

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Colours and attachments back to the setup pose, resolved through the worn skin.
    void SetSlotsToSetupPose();

    // Computes every bone's world transform from the local pose, the root placement (x, y)
    // and the flip/scale (scaleX, scaleY).
    void UpdateWorldTransform();

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;  // -1 mirrors the figure
    Color color = Color::white();

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<std::shared_ptr<const RegionAttachment>> setupAttachments_;  // per slot
    Skin skin_;
    bool hasSkin_ = false;
};

}  // namespace gd
