#pragma once
// Binding serialised fields to members or setters. Include in a component's .cpp only (it pulls
// in the JSON library), next to GD_REGISTER_TYPE:
//     GD_REGISTER_FIELDS(LW::VsBattle,
//         gd::Field("MinScope", &LW::VsBattle::MinScope),
//         gd::Field("slider", &LW::VsBattle::slider));              // Ref<Slider>: {"ref": "Bar",
//         "component": "Slider"}
//     GD_REGISTER_FIELDS(gd::Graphic,
//         gd::Field("color", &gd::Graphic::color, &gd::Graphic::color));  // getter, setter
// Values: bool, integers, floats, strings, Vector2/3 ([x, y(, z)]), Color ([r, g, b(, a)] in 0..1
// or "#rrggbb(aa)"), enums (as integers, or by name with EnumField), vectors of those, and
// references to objects or components of the same file ({"ref": "path"}, resolved after the
// whole file is built; "" is the file's root).
// Each binding also reads the value back (FieldInfo::get) and sets it from what was read
// (FieldInfo::put): copies of live objects are made field by field from the same description.
#include <any>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"

namespace gd {
namespace fields {

template <class V>
struct IsRef : std::false_type {};
template <class C>
struct IsRef<Ref<C>> : std::true_type {
    using Target = C;
};
template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

inline bool Number(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out, std::string& error);
bool ReadFloats(const nlohmann::json& j, float* out, size_t min, size_t max, std::string& error);
// Resolves {"ref": path[, "component": type]} to an object, or a component on it.
GameObject* ResolveObject(const nlohmann::json& j, FieldContext& ctx, std::string& path,
                          std::string& error);
Component* FindComponentByName(GameObject* go, const std::string& typeName);

// Reads a plain (non-reference) value.
template <class V>
bool Read(const nlohmann::json& j, V& out, std::string& error) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) return error = "expected true or false", false;
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<V>) {
        if (!j.is_number_integer()) return error = "expected an integer", false;
        out = static_cast<V>(j.get<long long>());
    } else if constexpr (std::is_integral_v<V>) {
        if (!j.is_number_integer()) return error = "expected an integer", false;
        out = static_cast<V>(j.get<long long>());
    } else if constexpr (std::is_floating_point_v<V>) {
        double d = 0;
        if (!Number(j, d)) return error = "expected a number", false;
        out = static_cast<V>(d);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) return error = "expected a string", false;
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<V, Vector2>) {
        float f[2] = {0, 0};
        if (!ReadFloats(j, f, 2, 2, error)) return false;
        out = {f[0], f[1]};
    } else if constexpr (std::is_same_v<V, Vector3>) {
        float f[3] = {0, 0, 0};
        if (!ReadFloats(j, f, 2, 3, error)) return false;
        out = {f[0], f[1], f[2]};
    } else if constexpr (std::is_same_v<V, Color>) {
        return ReadColor(j, out, error);
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) return error = "expected a list", false;
        V list;
        for (size_t i = 0; i < j.size(); ++i) {
            typename IsVector<V>::Element e{};
            if (!Read(j[i], e, error))
                return error = "item " + std::to_string(i) + ": " + error, false;
            list.push_back(std::move(e));
        }
        out = std::move(list);
    } else {
        static_assert(sizeof(V) == 0, "no serialised form for this field type");
    }
    return true;
}

// Resolves a reference later and hands it to `assign` (null when the JSON is null).
template <class C, class Assign>
bool ReadRef(const nlohmann::json& j, FieldContext& ctx, std::string& error, Assign assign) {
    if (j.is_null()) {
        assign(static_cast<C*>(nullptr));
        return true;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return error = "expected a reference {\"ref\": \"path\"}", false;
    nlohmann::json copy = j;
    ctx.Defer([copy, &ctx, assign]() mutable {
        std::string path, err;
        GameObject* go = ResolveObject(copy, ctx, path, err);
        if (!go) return ctx.Fail(err);
        if constexpr (std::is_same_v<C, GameObject>) {
            assign(go);
        } else {
            C* c = nullptr;
            if (copy.contains("component") && copy["component"].is_string())
                c = dynamic_cast<C*>(FindComponentByName(go, copy["component"].get<std::string>()));
            else
                c = go->GetComponent<C>();
            if (!c)
                return ctx.Fail("the object \"" + path +
                                "\" has no component of the referenced type");
            assign(c);
        }
    });
    return true;
}

template <class V>
using Plain = std::remove_cvref_t<V>;

// How a plain value rides in a FieldValue: enumerations as long long, the rest as themselves.
template <class V>
std::any Carry(const V& v) {
    if constexpr (std::is_enum_v<V>)
        return static_cast<long long>(v);
    else
        return v;
}
template <class V>
V Uncarry(const std::any& a) {
    if constexpr (std::is_enum_v<V>)
        return static_cast<V>(std::any_cast<long long>(a));
    else
        return std::any_cast<V>(a);
}

// The component or object a reference value points at, as the type the field holds.
template <class C>
C* Target(const FieldValue& v) {
    if constexpr (std::is_same_v<C, GameObject>)
        return dynamic_cast<GameObject*>(v.target);
    else
        return dynamic_cast<C*>(v.target);
}
template <class C>
Object* AsObject(C* p) {
    return p ? static_cast<Object*>(p) : nullptr;
}

}  // namespace fields

// A field bound to a data member.
template <class T, class V>
requires(!std::is_function_v<V>) FieldInfo Field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.set = [member](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
        T& t = static_cast<T&>(c);
        if constexpr (fields::IsRef<V>::value) {
            using C = typename fields::IsRef<V>::Target;
            Ref<T> self(&t);
            return fields::ReadRef<C>(j, ctx, err, [self, member](C* target) {
                if (T* s = self.get()) s->*member = Ref<C>(target);
            });
        } else {
            return fields::Read(j, t.*member, err);
        }
    };
    if constexpr (fields::IsRef<V>::value) {
        using C = typename fields::IsRef<V>::Target;
        f.reference = std::type_index(typeid(C));
        f.get = [member](const Component& c) {
            return FieldValue{{}, fields::AsObject((static_cast<const T&>(c).*member).get())};
        };
        f.put = [member](Component& c, const FieldValue& v) {
            static_cast<T&>(c).*member = Ref<C>(fields::Target<C>(v));
        };
    } else {
        f.get = [member](const Component& c) {
            return FieldValue{fields::Carry(static_cast<const T&>(c).*member)};
        };
        f.put = [member](Component& c, const FieldValue& v) {
            static_cast<T&>(c).*member = fields::Uncarry<V>(v.value);
        };
    }
    return f;
}

namespace fields {
// The getter and putter of a field read through `getter` and written through `setter`.
template <class T, class R, class V>
void BindAccessors(FieldInfo& f, R (T::*getter)() const, void (T::*setter)(V)) {
    using Arg = Plain<V>;
    if constexpr (std::is_pointer_v<Arg>) {
        using C = std::remove_pointer_t<Arg>;
        f.reference = std::type_index(typeid(C));
        f.get = [getter](const Component& c) {
            return FieldValue{{}, AsObject<C>((static_cast<const T&>(c).*getter)())};
        };
        f.put = [setter](Component& c, const FieldValue& v) {
            (static_cast<T&>(c).*setter)(Target<C>(v));
        };
    } else {
        f.get = [getter](const Component& c) {
            return FieldValue{Carry<Arg>((static_cast<const T&>(c).*getter)())};
        };
        f.put = [setter](Component& c, const FieldValue& v) {
            (static_cast<T&>(c).*setter)(Uncarry<Arg>(v.value));
        };
    }
}
}  // namespace fields

// A field read through a getter and written through a setter (R getter() const and
// void setter(V) or void setter(const V&)); a pointer to an object or component is a reference.
//     gd::Field("color", &Graphic::color, &Graphic::color)
//     gd::Field("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
template <class T, class R, class V>
FieldInfo Field(std::string name, R (T::*getter)() const, void (T::*setter)(V)) {
    using Arg = fields::Plain<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.set = [setter](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
        T& t = static_cast<T&>(c);
        if constexpr (std::is_pointer_v<Arg>) {
            using C = std::remove_pointer_t<Arg>;
            Ref<T> self(&t);
            return fields::ReadRef<C>(j, ctx, err, [self, setter](C* target) {
                if (T* s = self.get()) (s->*setter)(target);
            });
        } else {
            Arg value{};
            if (!fields::Read(j, value, err)) return false;
            (t.*setter)(value);
            return true;
        }
    };
    fields::BindAccessors(f, getter, setter);
    return f;
}

// An enumeration given by name in the file.
template <class T, class E>
FieldInfo EnumField(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
    FieldInfo f;
    f.name = std::move(name);
    f.set = [member, names](Component& c, const nlohmann::json& j, FieldContext&,
                            std::string& err) {
        T& t = static_cast<T&>(c);
        if (j.is_number_integer()) {
            t.*member = static_cast<E>(j.get<long long>());
            return true;
        }
        if (j.is_string())
            for (auto& [n, v] : names)
                if (n == j.get<std::string>()) {
                    t.*member = v;
                    return true;
                }
        err = "unknown value " + j.dump();
        return false;
    };
    f.get = [member](const Component& c) {
        return FieldValue{fields::Carry(static_cast<const T&>(c).*member)};
    };
    f.put = [member](Component& c, const FieldValue& v) {
        static_cast<T&>(c).*member = fields::Uncarry<E>(v.value);
    };
    return f;
}

// Any other form in the file: `read` reads the JSON itself; the value is read back and set
// through the getter and setter given.
template <class T, class F, class R, class V>
FieldInfo FieldFn(std::string name, F read, R (T::*getter)() const, void (T::*setter)(V)) {
    FieldInfo f;
    f.name = std::move(name);
    fields::BindAccessors(f, getter, setter);
    f.set = [read](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
        return read(static_cast<T&>(c), j, ctx, err);
    };
    return f;
}

}  // namespace gd
