#pragma once
// Body of the recommendation request.
#include <optional>
#include <string>

namespace LW {

struct Spread {
    std::optional<std::string> sectionName;  // the product code
    int os = 0;
};

}  // namespace LW
