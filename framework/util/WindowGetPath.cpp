#include "framework/util/WindowGetPath.h"

namespace LW {

// No common-dialog library off Windows: nothing is chosen.
std::vector<std::string> WindowGetPath::OpenFile() {
    return {};
}
std::string WindowGetPath::SaveFile() {
    return {};
}

}  // namespace LW
