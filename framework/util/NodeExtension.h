#pragma once
// Finding scene nodes by name and bulk operations on a node's children. The same operations are
// reachable as Util:: functions and, for scene objects, as SceneObjectExtension::.
#include <string_view>

#include "platform/engine/GameObject.h"

namespace LW {

class NodeExtension {
  public:
    // The first node named `name` among `tra` itself and its active descendants, depth first.
    static gd::Transform* FindObj(gd::Transform* tra, std::string_view name);
    template <class T>
    static T* FindObj(gd::Transform* tra, std::string_view name) {
        gd::Transform* t = FindObj(tra, name);
        return t ? t->GetComponent<T>() : nullptr;
    }
    // Destroys (at the end of the frame) the children from `startindex` to the last.
    static void DestoryAllChild(gd::Transform* tra, int startindex = 0);
    static void ActiveAllChild(gd::Transform* tra, bool value, int startindex = 0);
};

class SceneObjectExtension {
  public:
    static gd::GameObject* FindObj(gd::GameObject* object, std::string_view name);
    template <class T>
    static T* FindObj(gd::GameObject* object, std::string_view name) {
        return object ? NodeExtension::FindObj<T>(object->transform(), name) : nullptr;
    }
    static void DestoryAllChild(gd::GameObject* object, int startindex = 0) {
        if (object) NodeExtension::DestoryAllChild(object->transform(), startindex);
    }
    static void ActiveAllChild(gd::GameObject* object, bool value, int startindex = 0) {
        if (object) NodeExtension::ActiveAllChild(object->transform(), value, startindex);
    }
    // The T on the object, attached first when it has none.
    template <class T>
    static T* Get(gd::GameObject* object) {
        if (!object) return nullptr;
        if (T* t = object->GetComponent<T>()) return t;
        return object->AddComponent<T>();
    }
};

}  // namespace LW
