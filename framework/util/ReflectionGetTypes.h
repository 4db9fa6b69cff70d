#pragma once
// Queries over the registry of the program's classes.
#include <typeindex>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace LW {

class ReflectionGetTypes {
  public:
    // Registered classes whose direct base is `baseType` (grandchildren excluded).
    static std::vector<const gd::TypeInfo*> ClassGetAllChild(std::type_index baseType) {
        return gd::TypeRegistry::Instance().DirectChildren(baseType);
    }
    // Registered types implementing T, directly or through a base.
    template <class T>
    static std::vector<const gd::TypeInfo*> InterfaceGetAllChild() {
        return gd::TypeRegistry::Instance().Implementing(typeid(T));
    }
};

}  // namespace LW
