/*
 * Owns a scene's root objects and keeps their back pointers in step: AddRoot sets scene_ and
 * clears parent_, and RemoveRoot gives ownership back with scene_ cleared.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace gd {

// Defined here because destroying roots_ needs the complete GameObject, which the header only
// declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> go, int index) {
    go->scene_ = this;
    go->parent_ = nullptr;
    GameObject::NoteHierarchyChanged();
    // With three roots, -1 and 3 both append.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(go));
    else
        roots_.insert(roots_.begin() + index, std::move(go));
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* go) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == go) {
            auto owned = std::move(*it);
            roots_.erase(it);
            owned->scene_ = nullptr;
            return owned;
        }
    return nullptr;
}

}  // namespace gd
