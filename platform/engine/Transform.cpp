/*
 * Composes world placement from local values by walking up the parents, and edits the hierarchy
 * that GameObject and Scene own. Matrices are cached per transform and checked against two global
 * version counters, so code that writes a placement field or reorders a list must bump the
 * matching counter. SetParent ties both halves together: it measures, moves, restores, then
 * notifies.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace gd {

Transform::Stamp Transform::Now() {
    return {placementVersion_, GameObject::hierarchyVersion()};
}
// One change anywhere makes every cached matrix stale. placementVersion_ starts at 1 while a new
// Stamp holds 0, so a transform that was never computed does not pass.
bool Transform::Current(const Stamp& s) {
    return s.placement == placementVersion_ && s.hierarchy == GameObject::hierarchyVersion();
}

Affine2D Transform::LocalToWorld() const {
    if (Current(worldAt_)) return world_;
    const Affine2D local =
        Affine2D::TRS(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
    const Transform* p = parent();
    // The parent's matrix goes on the left: a point is placed by the local values first, then by
    // the parent.
    world_ = p ? p->LocalToWorld() * local : local;
    worldAt_ = Now();
    return world_;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    const Vector2 xy = p ? p->LocalToWorld().Apply(localPosition_.xy()) : localPosition_.xy();
    // Depth is a plain sum up the chain, untouched by parent scale: 2 under a parent at 3 gives 5.
    const float z = localPosition_.z + (p ? p->position().z : 0.0f);
    return {xy.x, xy.y, z};
}

void Transform::position(Vector3 world) {
    const Transform* p = parent();
    if (!p) {
        localPosition_ = world;
        NotePlacementChanged();
        return;
    }
    const Vector2 xy = p->WorldToLocal().Apply(world.xy());
    localPosition_ = {xy.x, xy.y, world.z - p->position().z};
    NotePlacementChanged();
}

float Transform::eulerZ() const {
    const Transform* p = parent();
    // The angles are added without wrapping: 350 under a parent at 20 gives 370.
    return localEuler_.z + (p ? p->eulerZ() : 0.0f);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    const Vector3 ps = p->lossyScale();
    return {localScale_.x * ps.x, localScale_.y * ps.y, localScale_.z * ps.z};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (newParent == parent()) return;
    // IsChildOf counts the object itself, so making it its own parent is refused here too. A cycle
    // would leave the walks up the parents without an end.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("cannot make " + go->name() + " a child of its own descendant " +
                        newParent->name());
        return;
    }
    // Measured before Detach, while the old parent chain still applies.
    const Vector3 worldPos = position();
    const float worldRot = eulerZ();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = go->activeInHierarchy();
    Scene* rootScene = go->scene();

    auto owned = go->Detach();
    if (newParent) {
        GameObject* pg = newParent->gameObject();
        go->parent_ = pg;
        pg->children_.push_back(std::move(owned));
        GameObject::NoteHierarchyChanged();
    } else {
        if (!rootScene || !rootScene->isLoaded()) rootScene = Engine::Current().activeScene();
        rootScene->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        position(worldPos);
        const Transform* p = parent();
        localEuler_.z = worldRot - (p ? p->eulerZ() : 0.0f);
        if (p) {
            const Vector3 ps = p->lossyScale();
            // A world scale of 6 under a parent of 3 becomes 2. On an axis where the parent's
            // scale is 0 the world value is kept, avoiding a division by zero.
            auto div = [](float a, float b) { return b == 0 ? a : a / b; };
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                           div(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
        NotePlacementChanged();
    }
    OnTransformParentChanged(worldPositionStays);
    NotifyParentChanged();
    const bool nowActive = go->activeInHierarchy();
    // Activation is propagated only when the move changed it, as when an active object goes under
    // an inactive parent.
    if (wasActive != nowActive) go->PropagateActivation(nowActive);
}

// Collects first and calls afterwards, because a callback may move or destroy objects. Each Ref is
// looked up again before its call, and behaviours that are not awake, or are destroyed by then,
// are skipped.
void Transform::NotifyParentChanged() {
    std::vector<Ref<Behaviour>> listeners;
    std::vector<const GameObject*> pending{gameObject()};
    while (!pending.empty()) {
        const GameObject* go = pending.back();
        pending.pop_back();
        for (auto& c : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->wantsParentChanged_)
                listeners.emplace_back(b);
        for (auto& ch : go->children_) pending.push_back(ch.get());
    }
    for (auto& r : listeners)
        if (Behaviour* b = r.get(); b && b->awake_ && !b->IsDestroyed())
            Engine::Guard(b->name() + ".OnTransformParentChanged",
                          [b] { b->OnTransformParentChanged(); });
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children_.size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return ch[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (go->parent_) {
        auto& s = go->parent_->children_;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == go) return static_cast<int>(i);
    } else if (go->scene_) {
        auto& s = go->scene_->roots_;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == go) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    // The index is the place after the move: in A B C D, sending A to 2 erases it, then inserts at
    // 2, giving B C A D.
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    GameObject::NoteHierarchyChanged();
    auto owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to become the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first child whose name matches at each level and does not go back, so with two
// children called a, the path a/b looks under the first only. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : cur->gameObject()->children_)
            if (ch->name() == part) {
                next = ch->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::CopyPlacementFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localEuler_ = other.localEuler_;
    localScale_ = other.localScale_;
    NotePlacementChanged();
}

}  // namespace gd
