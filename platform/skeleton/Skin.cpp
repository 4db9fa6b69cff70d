/*
 * Stores a skin as nested maps, slot name first and attachment name second, and answers a lookup
 * that finds nothing with null.
 */
#include "platform/skeleton/Skin.h"

namespace gd {

void Skin::SetAttachment(std::string_view slot, std::string_view name, AttachmentPtr attachment) {
    auto it = slots_.find(slot);
    if (!attachment) {
        if (it == slots_.end()) return;
        if (auto a = it->second.find(name); a != it->second.end()) it->second.erase(a);
        // empty() looks only at the outer map, so a slot must not stay behind without attachments.
        if (it->second.empty()) slots_.erase(it);
        return;
    }
    if (it == slots_.end()) it = slots_.emplace(std::string(slot), SlotMap{}).first;
    auto a = it->second.find(name);
    if (a == it->second.end())
        it->second.emplace(std::string(name), std::move(attachment));
    else
        a->second = std::move(attachment);
}

const Skin::AttachmentPtr& Skin::GetAttachment(std::string_view slot, std::string_view name) const {
    // The function returns a reference, so a miss needs a null pointer that outlives the call.
    static const AttachmentPtr none;
    auto it = slots_.find(slot);
    if (it == slots_.end()) return none;
    auto a = it->second.find(name);
    return a == it->second.end() ? none : a->second;
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    for (const auto& [slot, attachments] : other.slots_) {
        auto& mine = slots_[slot];
        for (const auto& [name, attachment] : attachments) mine[name] = attachment;
    }
}

// Counts attachments, not slots: two slots holding 3 and 1 give 4.
std::size_t Skin::size() const {
    std::size_t n = 0;
    for (const auto& [slot, attachments] : slots_) n += attachments.size();
    return n;
}

// The pointer leads into this skin's own map, so it dangles once the slot is erased or the skin is
// cleared.
const Skin::SlotMap* Skin::SlotEntries(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? nullptr : &it->second;
}

}  // namespace gd
