/*
 * Stores one TypeInfo per registered class and answers questions about inheritance, interfaces and
 * fields. Entries name their base by type_index, not by pointer, so types may register in any
 * order. Queries that climb call Find(cur->base) until it gives null: at void for a root, or at a
 * base that was not registered. Searches are linear, and types_ holds unique_ptrs, so a TypeInfo
 * keeps its address as the list grows.
 */
#include "platform/engine/TypeRegistry.h"

#include <stdexcept>

namespace gd {

TypeRegistry& TypeRegistry::Instance() {
    // A local static is built on first use, so static initialisers in other source files can
    // register in whatever order they run.
    static TypeRegistry registry;
    return registry;
}

std::string TypeRegistry::ShortName(std::string_view qualified) {
    const auto pos = qualified.rfind("::");
    // LW::UIComponent becomes UIComponent; a name without :: is kept whole.
    return std::string(pos == std::string_view::npos ? qualified : qualified.substr(pos + 2));
}

bool TypeRegistry::Add(TypeInfo info) {
    for (auto& t : types_) {
        // Registering a type again is accepted and changes nothing, while a different type with
        // the same short name throws, since a lookup by name could return only one.
        if (t->type == info.type) return true;
        if (t->name == info.name)
            throw std::logic_error("two registered types share the name " + info.name);
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // Picks up fields that AddFields declared before this type was registered.
    for (auto it = pendingFields_.begin(); it != pendingFields_.end();) {
        if (it->first == owned->type) {
            for (auto& f : it->second) owned->fields.push_back(std::move(f));
            it = pendingFields_.erase(it);
        } else {
            ++it;
        }
    }
    types_.push_back(std::move(owned));
    return true;
}

bool TypeRegistry::AddFields(std::type_index type, std::vector<FieldInfo> fields) {
    for (const FieldInfo& f : fields)
        if (!f.set || !f.get || !f.put)
            throw std::logic_error("the field " + f.name + " of " + ShortName(type.name()) +
                                   " lacks a setter, a getter or a putter");
    for (auto& t : types_)
        if (t->type == type) {
            for (auto& f : fields) t->fields.push_back(std::move(f));
            return true;
        }
    pendingFields_.emplace_back(type, std::move(fields));
    return true;
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo& t, std::string_view field) const {
    for (const TypeInfo* cur = &t; cur; cur = Find(cur->base))
        for (auto& f : cur->fields)
            if (f.name == field) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeRegistry::AllFields(const TypeInfo& t) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* cur = &t; cur; cur = Find(cur->base)) chain.push_back(cur);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to base, so it is read backwards to put base fields
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::DirectChildren(std::type_index base) const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_)
        if (t->base == base) out.push_back(t.get());
    return out;
}

bool TypeRegistry::IsA(const TypeInfo& t, std::type_index ancestor) const {
    for (const TypeInfo* cur = &t; cur; cur = Find(cur->base)) {
        if (cur->type == ancestor) return true;
        for (auto& i : cur->interfaces)
            if (i == ancestor) return true;
        // Catches a direct base that was never registered, which the walk itself cannot visit.
        if (cur->base == ancestor) return true;
    }
    return false;
}

std::vector<const TypeInfo*> TypeRegistry::Implementing(std::type_index iface) const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) {
        if (t->type == iface) continue;
        bool found = false;
        for (const TypeInfo* cur = t.get(); cur && !found; cur = Find(cur->base))
            for (auto& i : cur->interfaces)
                if (i == iface) found = true;
        if (found) out.push_back(t.get());
    }
    return out;
}

}  // namespace gd

#include "platform/engine/Transform.h"

namespace gd {
// With these entries, IsA on Transform climbs through Component to Object, where the void base
// ends the walk.
GD_REGISTER_TYPE(gd::Object, void);
GD_REGISTER_TYPE(gd::Component, gd::Object);
GD_REGISTER_TYPE(gd::Behaviour, gd::Component);
GD_REGISTER_TYPE(gd::Transform, gd::Component);
}  // namespace gd
