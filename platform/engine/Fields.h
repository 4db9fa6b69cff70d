#pragma once
// Serialised fields of component types: what a prefab or scene file may set on a component,
// by name. Types declare them once, beside their registration (see platform/assets/FieldBinding.h):
//     GD_REGISTER_FIELDS(gd::Image, gd::Field("sprite", &gd::Image::sprite),
//                                   gd::Field("color", &gd::Image::SetColor));
// Kept light (a forward declaration of the JSON type) because component headers include it.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace gd {

class Component;
class GameObject;

// What a field setter can ask of the file being loaded.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // The object at a path relative to the file's root object ("" is the root itself, "Bar",
    // "Panel/Bar"); null when there is none.
    virtual GameObject* FindObject(std::string_view path) = 0;
    // Runs once every object of the file exists: references are resolved then.
    virtual void Defer(std::function<void()> fn) = 0;
    // Reports a problem found while resolving (file, object path and field are added).
    virtual void Fail(const std::string& message) = 0;
};

// Sets the field from a JSON value; false with `error` filled when the value does not fit.
using FieldSetter =
    std::function<bool(Component&, const nlohmann::json&, FieldContext&, std::string& error)>;

struct FieldInfo {
    std::string name;
    FieldSetter set;
};

}  // namespace gd
