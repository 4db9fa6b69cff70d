#pragma once
// The promotion list answered by the recommendation service. Entry 0 serves the cold-start
// panel, entry 1 the return-from-background panel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LW {

struct ScreenData {
    std::optional<std::string> url;          // picture on the promotion button
    std::optional<std::string> jump;         // address opened when the promotion is taken
    std::optional<std::string> packageName;  // store package of the promoted app
};

struct OpenScreenData {
    std::optional<std::vector<std::shared_ptr<ScreenData>>> data;
};

}  // namespace LW
