#include "platform/ui/PointerScript.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace gd::pointer {
namespace {
GameObject* FindIn(GameObject* go, std::string_view name) {
    if (!go->activeSelf()) return nullptr;
    if (go->name() == name) return go;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* hit = FindIn(t->GetChild(i)->gameObject(), name)) return hit;
    return nullptr;
}
}  // namespace

GameObject* Find(std::string_view name) {
    Engine& e = Engine::Current();
    auto scenes = e.scenes();
    scenes.push_back(e.persistentScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* hit = FindIn(root, name)) return hit;
    return nullptr;
}

Vector2 WindowPointOfReference(Vector2 reference) {
    return ReferenceSpace::ScreenToWindow(ReferenceSpace::ToScreen(reference));
}

Vector2 WindowPointOf(const GameObject* go) {
    if (auto* rt = dynamic_cast<const RectTransform*>(go->transform())) {
        const Camera* cam = Camera::main();
        return ReferenceSpace::ScreenToWindow(
            RectTransformUtility::WorldToScreenPoint(cam, Vector3(rt->worldCenter())));
    }
    return WindowPointOfReference(go->transform()->position().xy());
}

bool Tap(Host& host, std::string_view name) {
    return Tap(host, Find(name));
}

namespace {
// Says why a scripted touch may not do what the test expects.
bool CheckReachable(const GameObject* go, Vector2 window) {
    if (!EventSystem::current()) {
        Debug::LogError("uitest: there is no EventSystem, so no touch reaches " + go->name());
        return false;
    }
    const RaycastResult hit = EventSystem::Raycast(ReferenceSpace::WindowToScreen(window));
    const GameObject* top = hit.gameObject.get();
    bool related = false;
    for (const Transform* t = top ? top->transform() : nullptr; t && !related; t = t->parent())
        related = t->gameObject() == go;
    for (const Transform* t = go->transform(); t && !related; t = t->parent())
        related = t->gameObject() == top;
    if (!related)
        Debug::LogWarning("uitest: a touch at the centre of " + go->name() + " lands on " +
                          (top ? top->name() : std::string("nothing")));
    return true;
}
}  // namespace

bool Tap(Host& host, const GameObject* go) {
    if (!go) return false;
    const Vector2 p = WindowPointOf(go);
    if (!CheckReachable(go, p)) return false;
    host.PointerDown(p);
    host.Step();
    host.PointerUp(p);
    host.Step();
    return true;
}

void TapAt(Host& host, Vector2 reference) {
    const Vector2 p = WindowPointOfReference(reference);
    host.PointerDown(p);
    host.Step();
    host.PointerUp(p);
    host.Step();
}

namespace {
void DragWindow(Host& host, Vector2 a, Vector2 b, int steps) {
    steps = std::max(1, steps);
    host.PointerDown(a);
    host.Step();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        host.PointerMove(a + (b - a) * t);
        host.Step();
    }
    host.PointerUp(b);
    host.Step();
}
}  // namespace

bool Drag(Host& host, std::string_view from, std::string_view to, int steps) {
    return Drag(host, Find(from), Find(to), steps);
}

bool Drag(Host& host, const GameObject* from, const GameObject* to, int steps) {
    if (!from || !to) return false;
    if (!CheckReachable(from, WindowPointOf(from))) return false;
    // The target's position is read before the drag moves anything.
    DragWindow(host, WindowPointOf(from), WindowPointOf(to), steps);
    return true;
}

void DragBetween(Host& host, Vector2 referenceFrom, Vector2 referenceTo, int steps) {
    DragWindow(host, WindowPointOfReference(referenceFrom), WindowPointOfReference(referenceTo),
               steps);
}

}  // namespace gd::pointer
