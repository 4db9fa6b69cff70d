#pragma once
// Region attachments and skins. A skin maps (slot name, attachment name) to the attachment drawn
// there. Keys are slot names, not slot indices, so a skin taken from one skeleton (a gear piece)
// can dress another skeleton of the same rig.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace gd {

// A picture stretched over a width x height quad, placed in its bone's space. Immutable once
// loaded, so skins share attachments freely.
struct RegionAttachment {
    std::string name;   // the attachment name it was loaded under
    std::string image;  // content address of the picture
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    Color color = Color::white();
};

class Skin {
  public:
    using AttachmentPtr = std::shared_ptr<const RegionAttachment>;
    using SlotMap = std::map<std::string, AttachmentPtr, std::less<>>;

    explicit Skin(std::string name = "newSkin") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Sets or replaces one entry; a null attachment removes the entry.
    void SetAttachment(std::string_view slot, std::string_view name, AttachmentPtr attachment);
    // The attachment for (slot, name), or null.
    const AttachmentPtr& GetAttachment(std::string_view slot, std::string_view name) const;
    // Adds every entry of `other`; entries with the same key are replaced by other's.
    void AddSkin(const Skin& other);
    // Same entries as AddSkin. Attachments are immutable, so a copy shares them.
    void CopySkin(const Skin& other) { AddSkin(other); }
    void Clear() { slots_.clear(); }

    bool empty() const { return slots_.empty(); }
    std::size_t size() const;
    // slot name -> (attachment name -> attachment)
    const std::map<std::string, SlotMap, std::less<>>& entries() const { return slots_; }
    // Attachments for one slot, or null.
    const SlotMap* SlotEntries(std::string_view slot) const;

  private:
    std::string name_;
    std::map<std::string, SlotMap, std::less<>> slots_;
};

}  // namespace gd
