/*
 * Holds the list of advert slots, starts each slot behind an exception guard and steps them all.
 */
#include "services/MobileComponent.h"

#include <exception>

#include "platform/engine/Debug.h"

namespace LW {

std::vector<std::pair<std::type_index, std::shared_ptr<BaseMobile>>>&
MobileComponent::components() {
    static std::vector<std::pair<std::type_index, std::shared_ptr<BaseMobile>>> list;
    return list;
}

bool MobileComponent::Initialise(BaseMobile& slot, std::shared_ptr<AdCommon> adCommon,
                                 IAdEvent* adEvent, const char* type) {
    // A slot that throws is logged and reported as false, so AddComponent returns null.
    try {
        slot.InIt(std::move(adCommon), adEvent);
        return true;
    } catch (const std::exception& e) {
        gd::Debug::LogError(std::string("advert slot ") + type + " failed to start: " + e.what());
        return false;
    }
}

void MobileComponent::OnUpdate() {
    if (components().empty()) return;
    // A step may add or remove slots; walk a copy.
    auto slots = components();
    // The copy shares ownership: a slot removed mid-loop stays alive and still gets its step.
    for (auto& [type, slot] : slots) slot->OnUpdate();
}

}  // namespace LW
