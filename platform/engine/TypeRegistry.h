#pragma once
// The registry of the program's classes: type name, base type, implemented interfaces, and a
// factory for component types. Prefab loading, attach-if-missing by type and the type queries
// all read it. Types register once, from a static initialiser:
//     GD_REGISTER_TYPE(LW::UIComponent, LW::BaseComponent)
//     GD_REGISTER_TYPE(LW::GoogleMobileorFirebaseComponent, LW::BaseComponent, LW::IUpdate)
// A root type names `void` as its base.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace gd {

struct TypeInfo {
    std::string name;  // without namespace
    std::type_index type;
    std::type_index base;  // typeid(void) for a root type
    std::vector<std::type_index> interfaces;
    std::function<std::unique_ptr<Component>()> createComponent;  // empty for non-components
    bool isComponent = false;
    std::vector<FieldInfo> fields;  // declared on this type; bases hold their own
};

class TypeRegistry {
  public:
    static TypeRegistry& Instance();

    template <class T, class Base, class... Interfaces>
    bool Register(std::string_view qualifiedName) {
        TypeInfo info{
            ShortName(qualifiedName),        typeid(T), typeid(Base), {typeid(Interfaces)...}, {},
            std::is_base_of_v<Component, T>, {}};
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>) {
            info.createComponent = [] {
                return std::unique_ptr<Component>(detail::MakeComponent<T>());
            };
        }
        return Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    const TypeInfo* BaseOf(const TypeInfo& t) const { return Find(t.base); }
    // Registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types_; }

    // Types whose direct base is `base`.
    std::vector<const TypeInfo*> DirectChildren(std::type_index base) const;
    // Types that implement `iface`, directly or through a registered base.
    std::vector<const TypeInfo*> Implementing(std::type_index iface) const;
    bool IsA(const TypeInfo& t, std::type_index ancestor) const;
    // The serialised field of that name on the type or its registered bases; null if none.
    const FieldInfo* FindField(const TypeInfo& t, std::string_view field) const;
    // Every serialised field of the type: its bases' first, each type's in declaration order.
    std::vector<const FieldInfo*> AllFields(const TypeInfo& t) const;
    // Declares fields of a type (registered before or after this call). Each field needs a
    // setter, a getter and a putter (the binding helpers make all three).
    bool AddFields(std::type_index type, std::vector<FieldInfo> fields);

    static std::string ShortName(std::string_view qualified);

  private:
    bool Add(TypeInfo info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::pair<std::type_index, std::vector<FieldInfo>>> pendingFields_;
};

}  // namespace gd

#define GD_CONCAT_INNER(a, b) a##b
#define GD_CONCAT(a, b) GD_CONCAT_INNER(a, b)
#define GD_REGISTER_TYPE(T, ...)                                            \
    [[maybe_unused]] static const bool GD_CONCAT(gdRegistered_, __LINE__) = \
        ::gd::TypeRegistry::Instance().Register<T, __VA_ARGS__>(#T)
#define GD_REGISTER_FIELDS(T, ...)                                      \
    [[maybe_unused]] static const bool GD_CONCAT(gdFields_, __LINE__) = \
        ::gd::TypeRegistry::Instance().AddFields(typeid(T), {__VA_ARGS__})
