/*
 * Turns objects and points into window pixels, builds gestures as per-frame lists, and plays them
 * into the input queue one host frame at a time. Building a gesture doesn't touch the host; only
 * Play does. Tap and Drag by object first ask the event system what lies under the starting point:
 * having no event system stops them, while a covered object only logs a warning.
 */
#include "platform/ui/PointerScript.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace gd::pointer {

// Goes through screen pixels (origin bottom left) on the way to window pixels (origin top left).
Vector2 WindowPoint(Vector2 world) {
    return ReferenceSpace::ScreenToWindow(
        RectTransformUtility::WorldToScreenPoint(Camera::main(), Vector3(world)));
}

Vector2 WindowPointOfReference(Vector2 reference) {
    return ReferenceSpace::ScreenToWindow(ReferenceSpace::ToScreen(reference));
}

// A rectangle is aimed at by its centre, as its position is its pivot: with pivot (0,0), size
// 100x100 and position (200,300), the unrotated, unscaled centre is (250,350). `go` must not be
// null.
Vector2 WindowPointOf(const GameObject* go) {
    if (auto* rt = dynamic_cast<const RectTransform*>(go->transform()))
        return WindowPoint(rt->worldCenter());
    return WindowPointOfReference(go->transform()->position().xy());
}

bool WindowRect(const GameObject* go, Vector2& topLeft, Vector2& bottomRight) {
    const auto* rt = go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
    if (!rt || rt->IsDegenerate()) return false;
    const Rect r = rt->worldRect();
    // World y points up, so the top edge is r.y + r.height. The min and max below keep the corners
    // in order whichever way the mapping flips an axis.
    const Vector2 p = WindowPoint({r.x, r.y + r.height});
    const Vector2 q = WindowPoint({r.x + r.width, r.y});
    topLeft = {std::min(p.x, q.x), std::min(p.y, q.y)};
    bottomRight = {std::max(p.x, q.x), std::max(p.y, q.y)};
    return true;
}

GameObject* TopAt(Vector2 p) {
    if (!EventSystem::current()) return nullptr;
    return EventSystem::Raycast(ReferenceSpace::WindowToScreen(p)).gameObject.get();
}

namespace {
// `a` and `b` are one object, or one lies in the other.
bool Related(const GameObject* a, const GameObject* b) {
    for (const Transform* t = a->transform(); t; t = t->parent())
        if (t->gameObject() == b) return true;
    for (const Transform* t = b->transform(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}
}  // namespace

bool Reaches(const GameObject* go, Vector2 p) {
    const GameObject* top = TopAt(p);
    return top && Related(top, go);
}

// The centre is tried first and the grid only when it is covered. `p` is left as it was when no
// point is found.
bool VisiblePoint(const GameObject* go, Vector2& p) {
    Vector2 a, b;
    if (!WindowRect(go, a, b)) return false;
    const Vector2 centre = (a + b) * 0.5f;
    if (Reaches(go, centre)) {
        p = centre;
        return true;
    }
    constexpr int kGrid = 6;
    // Negative means that no reachable point has been found yet.
    float nearest = -1;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            // Inset from the edges, where a rounded or scaled picture may not reach.
            const Vector2 q{a.x + (b.x - a.x) * (0.1f + 0.8f * i / kGrid),
                            a.y + (b.y - a.y) * (0.1f + 0.8f * j / kGrid)};
            const float d =
                (q.x - centre.x) * (q.x - centre.x) + (q.y - centre.y) * (q.y - centre.y);
            // The distance is compared first, so a raycast is spent only on points that would
            // improve the result.
            if ((nearest < 0 || d < nearest) && Reaches(go, q)) {
                nearest = d;
                p = q;
            }
        }
    return nearest >= 0;
}

Gesture TapGesture(Vector2 p) {
    return {PointerEvent{PointerPhase::Down, p}, PointerEvent{PointerPhase::Up, p}};
}

// A gap of 3 gives Down, Up, three empty frames, Down, Up: seven entries. A negative gap counts as
// 0.
Gesture DoubleTapGesture(Vector2 p, int gapFrames) {
    Gesture g = TapGesture(p);
    g.insert(g.end(), static_cast<size_t>(std::max(0, gapFrames)), std::nullopt);
    const Gesture second = TapGesture(p);
    g.insert(g.end(), second.begin(), second.end());
    return g;
}

// From x = 0 to 100 in 4 steps: Down at 0, moves to 25, 50, 75 and 100, then Up at 100, six
// entries in all. At least one move is made, which also keeps the division below from dividing by
// zero.
Gesture SwipeGesture(Vector2 from, Vector2 to, int steps) {
    steps = std::max(1, steps);
    Gesture g{PointerEvent{PointerPhase::Down, from}};
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        g.push_back(PointerEvent{PointerPhase::Move, from + (to - from) * t});
    }
    g.push_back(PointerEvent{PointerPhase::Up, to});
    return g;
}

void Play(Host& host, const Gesture& gesture) {
    for (const auto& e : gesture) {
        // An empty entry pushes nothing but still runs a frame, which is what makes a pause last.
        if (e) Input::Push(*e);
        host.Step();
    }
}

bool Tap(Host& host, std::string_view name) {
    return Tap(host, GameObject::Find(name));
}

namespace {
// Says why a scripted touch may not do what the test expects.
bool CheckReachable(const GameObject* go, Vector2 window) {
    if (!EventSystem::current()) {
        Debug::LogError("uitest: there is no EventSystem, so no touch reaches " + go->name());
        return false;
    }
    const GameObject* top = TopAt(window);
    if (!top || !Related(top, go))
        Debug::LogWarning("uitest: a touch at the centre of " + go->name() + " lands on " +
                          (top ? top->name() : std::string("nothing")));
    // A covered object still counts as reachable here, so the gesture is played and whatever is on
    // top receives it.
    return true;
}
}  // namespace

bool Tap(Host& host, const GameObject* go) {
    if (!go) return false;
    // The centre is used even when it is covered; VisiblePoint is the call that looks for a free
    // spot.
    const Vector2 p = WindowPointOf(go);
    if (!CheckReachable(go, p)) return false;
    Play(host, TapGesture(p));
    return true;
}

void TapAt(Host& host, Vector2 reference) {
    Play(host, TapGesture(WindowPointOfReference(reference)));
}

bool Drag(Host& host, std::string_view from, std::string_view to, int steps) {
    return Drag(host, GameObject::Find(from), GameObject::Find(to), steps);
}

bool Drag(Host& host, const GameObject* from, const GameObject* to, int steps) {
    if (!from || !to) return false;
    // Only the starting point is checked; the target may be covered without a warning.
    if (!CheckReachable(from, WindowPointOf(from))) return false;
    // The target's position is read before the drag moves anything.
    Play(host, SwipeGesture(WindowPointOf(from), WindowPointOf(to), steps));
    return true;
}

void DragBetween(Host& host, Vector2 referenceFrom, Vector2 referenceTo, int steps) {
    Play(host, SwipeGesture(WindowPointOfReference(referenceFrom),
                            WindowPointOfReference(referenceTo), steps));
}

}  // namespace gd::pointer
