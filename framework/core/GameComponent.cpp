#include "framework/core/GameComponent.h"

#include <cxxabi.h>

#include <cstdlib>

namespace LW {

std::vector<std::pair<std::type_index, std::unique_ptr<BaseComponent>>>&
GameComponent::components() {
    static std::vector<std::pair<std::type_index, std::unique_ptr<BaseComponent>>> list;
    return list;
}

void GameComponent::Clear() {
    auto& list = components();
    // Later components may refer to earlier ones while they go: free in reverse order.
    while (!list.empty()) list.pop_back();
}

std::string GameComponent::TypeNameOf(const std::type_info& t) {
    if (const auto* info = gd::TypeRegistry::Instance().Find(std::type_index(t))) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : t.name();
    std::free(demangled);
    return name;
}

}  // namespace LW

namespace LW {
GD_REGISTER_TYPE(LW::BaseComponent, void);
}  // namespace LW
