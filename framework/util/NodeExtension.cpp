/*
 * Searches and bulk-edits the children of scene nodes. The scene-object lookup borrows the node
 * search and turns the transform it finds back into its object, and a null argument gives null or
 * does nothing.
 */
#include "framework/util/NodeExtension.h"

namespace LW {

gd::Transform* NodeExtension::FindObj(gd::Transform* tra, std::string_view name) {
    if (!tra) return nullptr;
    if (tra->name() == name) return tra;
    for (int i = 0; i < tra->childCount(); ++i) {
        gd::Transform* child = tra->GetChild(i);
        // An inactive child is skipped with its whole subtree, while the starting node is matched
        // whatever its state.
        if (!child->gameObject()->activeSelf()) continue;
        if (gd::Transform* found = FindObj(child, name)) return found;
    }
    return nullptr;
}

void NodeExtension::DestoryAllChild(gd::Transform* tra, int startindex) {
    if (!tra) return;
    // Destruction waits for the end of the frame, so indices hold still during the loop; a
    // negative start counts as 0.
    for (int i = startindex < 0 ? 0 : startindex; i < tra->childCount(); ++i)
        gd::Object::Destroy(tra->GetChild(i)->gameObject());
}

void NodeExtension::ActiveAllChild(gd::Transform* tra, bool value, int startindex) {
    if (!tra) return;
    for (int i = startindex < 0 ? 0 : startindex; i < tra->childCount(); ++i)
        tra->GetChild(i)->gameObject()->SetActive(value);
}

gd::GameObject* SceneObjectExtension::FindObj(gd::GameObject* object, std::string_view name) {
    if (!object) return nullptr;
    gd::Transform* t = NodeExtension::FindObj(object->transform(), name);
    return t ? t->gameObject() : nullptr;
}

}  // namespace LW
