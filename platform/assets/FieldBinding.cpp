/*
 * Holds the non-template helpers behind the field bindings: reading number lists and colours from
 * JSON, and finding the objects and components that references name. The readers return false with
 * a message in error, which the binding passes on.
 */
#include "platform/assets/FieldBinding.h"

#include <cctype>
#include <cstdlib>

namespace gd::fields {

// `out` needs room for max floats. Items the list lacks keep the caller's defaults: [1, 2] read as
// a Vector3 leaves z at 0.
bool ReadFloats(const nlohmann::json& j, float* out, size_t min, size_t max, std::string& error) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
        error = "expected a list of " + std::to_string(min) +
                (min == max ? "" : " to " + std::to_string(max)) + " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            return error = "item " + std::to_string(i) + " is not a number", false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return error = "expected \"#rrggbb\" or \"#rrggbbaa\"", false;
        // strtol would quietly stop at a bad digit, so every digit is checked first.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                return error = "bad hex digit in " + s, false;
        auto byte = [&](size_t at) {
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        // "#ff8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 as there is no fourth pair.
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4, error)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Needs a string "ref" in j, which ReadRef checks before deferring the call. The path is set even
// on failure.
GameObject* ResolveObject(const nlohmann::json& j, FieldContext& ctx, std::string& path,
                          std::string& error) {
    path = j["ref"].get<std::string>();
    GameObject* go = ctx.FindObject(path);
    if (!go) error = "unresolved reference \"" + path + "\"";
    return go;
}

Component* FindComponentByName(GameObject* go, const std::string& typeName) {
    auto& reg = TypeRegistry::Instance();
    const TypeInfo* wanted = reg.Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : go->components()) {
        // typeid(*c) gives the component's runtime type, and the first match wins. Unregistered
        // components are skipped.
        const TypeInfo* actual = reg.Find(std::type_index(typeid(*c)));
        if (actual && reg.IsA(*actual, wanted->type)) return c.get();
    }
    return nullptr;
}

}  // namespace gd::fields
