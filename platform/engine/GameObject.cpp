/*
 * Builds and edits the tree of game objects and runs Awake, OnEnable and OnDisable when an
 * object's activity in the tree changes. Edits to parents, components or flags raise one global
 * version number, and activeInHierarchy() trusts its cached answer only while that number stands
 * still. Components enter through Attach, whole objects leave through Detach, and SetActive leads
 * to PropagateActivation, which wakes components through ActivateComponent. Callbacks may change
 * the tree while it is being walked, so the walk uses copies made of Ref handles.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace gd {
namespace {
template <class F>
void Call(Behaviour* b, const char* callback, F&& f) {
    Engine::Guard(b->name() + "." + callback, f);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    Engine& e = Engine::Current();
    auto scenes = e.scenes();
    scenes.push_back(e.persistentScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* hit = root->FindInChildren(name)) return hit;
    return nullptr;
}

GameObject* GameObject::FindInChildren(std::string_view name) {
    // Checking only the own flag is enough going down, because an inactive object ends the search
    // for its whole subtree. Ancestors of the starting object are not looked at.
    if (!activeSelf_) return nullptr;
    if (name_ == name) return this;
    for (auto& child : children_)
        if (GameObject* hit = child->FindInChildren(name)) return hit;
    return nullptr;
}

GameObject::GameObject(std::string name) {
    name_ = std::move(name);
}
GameObject::~GameObject() {
    // Caches keyed on the version may still point at this object, so they have to be rebuilt.
    NoteHierarchyChanged();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    NoteHierarchyChanged();
    // The transform goes in before any other component can, which puts it at index 0, where Attach
    // expects it.
    go->Attach(std::make_unique<Transform>());
    if (parent) {
        go->parent_ = parent->gameObject();
        // parent_ has just changed after the earlier bump, so an activity value cached in between
        // must not be reused.
        NoteHierarchyChanged();
        parent->gameObject()->children_.push_back(std::move(owned));
    } else {
        Engine::Current().activeScene()->AddRoot(std::move(owned));
    }
    return go;
}

bool GameObject::activeInHierarchy() const {
    // Kept until the hierarchy changes (activity and parents count as changes).
    const std::uint64_t v = hierarchyVersion();
    if (activeAt_ == v) return active_;
    // The recursion fills the cache of the ancestors it visits. With the parent off and this
    // object on, the result is true && false = false, and it is then returned directly until the
    // version moves.
    active_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
    activeAt_ = v;
    return active_;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // This must be read before the flag flips. Under an inactive parent, switching a child on
    // gives false before and false after, so no callback runs.
    const bool before = activeInHierarchy();
    activeSelf_ = value;
    // Without this bump the next call would return the value cached for `before`, and no change
    // would ever be seen.
    NoteHierarchyChanged();
    const bool after = activeInHierarchy();
    if (before != after) PropagateActivation(after);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Callbacks may add or free components, which would invalidate iterators into components_. A
    // component added meanwhile is not in this copy; Attach activates it by itself.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    Ref<GameObject> self(this);
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        // self is tested first because activeInHierarchy() reads members of this object. If a
        // callback flipped the state, the nested SetActive has already run its own pass, so this
        // one stops.
        if (!self || activeInHierarchy() != nowActive) return;  // a callback changed it again
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (nowActive) {
                ActivateComponent(b);
            } else {
                // A behaviour that has not had its Awake gets no OnDisable. Its routines are
                // stopped below whether or not it is enabled.
                if (b->awake_ && b->enabled_) Call(b, "OnDisable", [b] { b->OnDisable(); });
                Engine::Current().StopRoutines(b);
            }
        }
    }
    if (!self) return;
    std::vector<Ref<GameObject>> kids;
    kids.reserve(children_.size());
    // Children follow after this object's own components. The loop below skips a child that was
    // freed or moved elsewhere by a callback, and one whose own flag is off, since its activity
    // did not change.
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (GameObject* g = k.get(); g && g->activeSelf_ && g->parent_ == this)
            g->PropagateActivation(nowActive);
}

void GameObject::ActivateComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    Ref<Behaviour> alive(b);
    if (!b->awake_) {
        // Set before the callback, so that an activation triggered from inside Awake does not run
        // Awake a second time.
        b->awake_ = true;
        Engine::Current().OnAwake(b);
        Call(b, "Awake", [b] { b->Awake(); });
    }
    // Awake may have destroyed, disabled or deactivated its own object, so everything is tested
    // again, starting with whether the behaviour still exists.
    if (alive && b->enabled_ && activeInHierarchy() && !b->IsDestroyed())
        Call(b, "OnEnable", [b] { b->OnEnable(); });
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) return nullptr;
    return Attach(type.createComponent());
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    NoteHierarchyChanged();
    if (auto* t = dynamic_cast<Transform*>(c)) {
        if (transform_) {
            // The placement has to be read while the old transform still exists.
            t->CopyPlacementFrom(*transform_);
            components_[0] = std::move(component);  // the old transform goes away here
        } else {
            // The transform stays at index 0; the replacement branch above relies on that.
            components_.insert(components_.begin(), std::move(component));
        }
        transform_ = t;
        return c;
    }
    components_.push_back(std::move(component));
    // On an inactive object the component just waits: PropagateActivation wakes it when the object
    // becomes active.
    if (activeInHierarchy()) ActivateComponent(c);
    return c;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    NoteHierarchyChanged();
    if (parent_) {
        auto& siblings = parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == this) {
                // Ownership moves out before the erase; otherwise erasing the slot would destroy
                // this object in the middle of its own method.
                auto owned = std::move(*it);
                siblings.erase(it);
                parent_ = nullptr;
                NoteHierarchyChanged();
                return owned;
            }
        return nullptr;
    }
    if (scene_) return scene_->RemoveRoot(this);
    return nullptr;
}

}  // namespace gd
