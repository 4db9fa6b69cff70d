#pragma once
// Serialised fields of component types: what a prefab or scene file may set on a component,
// by name, and how the field is read back. Types declare them once, beside their registration
// (see platform/assets/FieldBinding.h):
//     GD_REGISTER_FIELDS(gd::Image, gd::Field("fillOrigin", &gd::Image::fillOrigin),
//                                   gd::Field("color", &gd::Image::color, &gd::Image::color));
// Everything that walks a type's fields (prefab loading, copying live objects, the content
// checker) reads this one description.
// Kept light (a forward declaration of the JSON type) because component headers include it.
#include <any>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace gd {

class Component;
class GameObject;
class Object;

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

// A field's value as read off a component, to be handed to the same field of another one. A
// plain value is held as the field's own type (an enumeration as long long); a reference is the
// object or component it points at (null for none).
struct FieldValue {
    std::any value;
    Object* target = nullptr;
};
using FieldGetter = std::function<FieldValue(const Component&)>;
// Sets the field from a value its getter returned (of this type or another with this field).
using FieldPutter = std::function<void(Component&, const FieldValue&)>;

struct FieldInfo {
    std::string name;
    FieldSetter set;
    FieldGetter get;
    FieldPutter put;
    // For a reference field, the type it points at (GameObject or a component type).
    std::optional<std::type_index> reference;
};

}  // namespace gd
