#pragma once
// The advert slot kinds. Events name a slot by its value's name.
#include <cstdint>
#include <string>

namespace LW {

enum class SlotIdType : std::int32_t { Banner = 0, Reward = 1, Interaction = 2, Native = 3 };

inline std::string ToString(SlotIdType id) {
    switch (id) {
        case SlotIdType::Banner:
            return "Banner";
        case SlotIdType::Reward:
            return "Reward";
        case SlotIdType::Interaction:
            return "Interaction";
        case SlotIdType::Native:
            return "Native";
    }
    return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace LW
