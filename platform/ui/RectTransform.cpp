/*
 * Lays rectangles out from anchors, pivot and sizeDelta, and converts screen points to and from
 * them. The anchored position is not stored: it is the local position minus anchorRef_, the anchor
 * point used at the last layout. Setters therefore read it before they change anything, change the
 * values, place the rectangle again against a fresh reference, and then pass the change down to
 * the children. World queries start from the local rect() and go through LocalToWorld.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Camera.h"

namespace gd {

GD_REGISTER_TYPE(gd::RectTransform, gd::Transform);

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

// The default anchors meet at the parent's centre, so sizeDelta is the whole size and a zero
// anchored position is that centre.
RectTransform* RectTransform::Create(std::string name, Transform* parent, Vector2 size) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta(size);
    rt->anchoredPosition3D({0, 0, 0});
    return rt;
}

Rect RectTransform::ParentRect() const {
    if (auto* p = Of(parent())) return p->rect();
    // Without a parent rectangle the anchors add nothing: the size is sizeDelta and the anchored
    // position equals the local position.
    return {};
}

// The result is in the parent's local space, whose origin is the parent's pivot. In a 720x1280
// parent with a centred pivot, anchors both at (0,1) give (-360, 640), the top left corner.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    const Vector2 a = Lerp(anchorMin_, anchorMax_, pivot_);
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Rect RectTransform::rect() const {
    if (Current(rectAt_)) return rect_;
    const Rect pr = ParentRect();
    // For a parent 720 wide, anchors from 0 to 1 and a sizeDelta of -40 give a width of 680; with
    // pivot 0.5 the rectangle starts at x = -340. ParentRect calls rect() on the parent, so stale
    // ancestors are recomputed first.
    const Vector2 s = Mul(anchorMax_ - anchorMin_, {pr.width, pr.height}) + sizeDelta_;
    rect_ = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    rectAt_ = Now();
    return rect_;
}

Vector2 RectTransform::anchoredPosition() const {
    return localPosition_.xy() - anchorRef_;
}

void RectTransform::anchoredPosition(Vector2 v) {
    // The reference is stored along with the position derived from it, so reading the anchored
    // position back gives `v` even after the parent changes size.
    anchorRef_ = AnchorReference(ParentRect());
    const Vector2 p = anchorRef_ + v;
    localPosition_ = {p.x, p.y, localPosition_.z};
    NotePlacementChanged();
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition_.z};
}

void RectTransform::anchoredPosition3D(Vector3 v) {
    // z goes first, because the two-dimensional setter keeps the z it finds and then notes the
    // change.
    localPosition_.z = v.z;
    anchoredPosition(v.xy());
}

// The anchored position has to be read before `fn` runs and written after it, since new anchors or
// a new pivot move the reference point. Children come last because they are laid out against the
// new rectangle.
template <class Fn>
void RectTransform::ChangeLayout(Fn&& fn) {
    const Vector2 ap = anchoredPosition();
    fn();
    NotePlacementChanged();  // the rectangle changed before it is placed again
    anchoredPosition(ap);
    RelayoutChildren();
}

void RectTransform::anchorMin(Vector2 v) {
    ChangeLayout([&] { anchorMin_ = v; });
}
void RectTransform::anchorMax(Vector2 v) {
    ChangeLayout([&] { anchorMax_ = v; });
}
void RectTransform::pivot(Vector2 v) {
    ChangeLayout([&] { pivot_ = v; });
}
void RectTransform::sizeDelta(Vector2 v) {
    ChangeLayout([&] { sizeDelta_ = v; });
}

// The parent's size cancels out of the corner's distance to its anchor corner, so sizeDelta and
// the pivot are enough.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower left corner and leaves the upper right one in place. On one axis with pivot 0.5,
// sizeDelta 100 and anchored position 0, going from -50 to -30 makes d 20, sizeDelta 80 and the
// position 10, so offsetMax stays 50.
void RectTransform::offsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    const Vector2 ap = anchoredPosition() + Mul(d, Vector2::one() - pivot_);
    ChangeLayout([&] { sizeDelta_ = sizeDelta_ - d; });
    // ChangeLayout has put the old anchored position back, so the shifted one is applied after it.
    anchoredPosition(ap);
}

// The mirror case: the lower left corner stays, so the pivot point moves by only the `pivot_`
// share of the change.
void RectTransform::offsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    const Vector2 ap = anchoredPosition() + Mul(d, pivot_);
    ChangeLayout([&] { sizeDelta_ = sizeDelta_ + d; });
    anchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect pr = ParentRect();
    Vector2 sd = sizeDelta_;
    // With anchors from 0 to 1 in a parent 720 wide, a size of 300 needs a sizeDelta of -420. An
    // axis other than 0 is taken as vertical.
    if (axis == 0)
        sd.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else
        sd.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    sizeDelta(sd);
}

void RectTransform::Stretch() {
    // The anchors go first, because the offsets are measured from them. Zeroing both offsets then
    // leaves sizeDelta and the anchored position at zero.
    ChangeLayout([&] {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
    });
    offsetMin({0, 0});
    offsetMax({0, 0});
}

void RectTransform::RelayoutChildren() {
    for (int i = 0; i < childCount(); ++i) {
        auto* child = Of(GetChild(i));
        // Rectangles below a plain transform have no parent rectangle, so a change here doesn't
        // affect their layout.
        if (!child) continue;
        // anchoredPosition() still reads against the reference the child was laid out with.
        const Vector2 before = child->anchorRef_;
        child->anchoredPosition(child->localPosition_.xy() - before);
        // A child with stretched anchors may have changed size as well, so its own children
        // follow.
        child->RelayoutChildren();
    }
}

// On entry anchorRef_ still belongs to the old parent. Either the local position stays and the
// anchored one changes, or the other way round.
void RectTransform::OnTransformParentChanged(bool worldPositionStays) {
    if (worldPositionStays)
        anchorRef_ = AnchorReference(ParentRect());  // the transform kept the world point
    else
        anchoredPosition(localPosition_.xy() - anchorRef_);  // keep the anchored layout
    RelayoutChildren();  // a stretched rectangle may have a new size
}

void RectTransform::CopyPlacementFrom(const Transform& other) {
    Transform::CopyPlacementFrom(other);
    if (auto* r = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        sizeDelta_ = r->sizeDelta_;
        anchorRef_ = r->anchorRef_;
        NotePlacementChanged();
    } else {
        // A plain transform has no anchors to copy, so this one keeps its own and the anchored
        // position follows from the local one.
        anchorRef_ = AnchorReference(ParentRect());
    }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Affine2D m = LocalToWorld();
    // The matrix is two-dimensional, so the four corners share the object's own z.
    const float z = position().z;
    const Vector2 c[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Vector2 w = m.Apply(c[i]);
        out[static_cast<size_t>(i)] = {w.x, w.y, z};
    }
    return out;
}

// For a rotated rectangle this is larger than the rectangle itself: a 100x100 square turned by 45
// degrees has bounds about 141 wide.
Rect RectTransform::worldRect() const {
    const auto c = GetWorldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vector2 RectTransform::worldCenter() const {
    const Rect r = rect();
    return LocalToWorld().Apply({r.x + r.width / 2, r.y + r.height / 2});
}

bool RectTransform::IsDegenerate() const {
    const Affine2D m = LocalToWorld();
    // This is the determinant, the factor by which the transform scales area. At zero there is no
    // inverse; a scale of (0,1) gives 0, while 0.001 on both axes gives 0.000001 and still passes.
    return std::fabs(m.a * m.d - m.b * m.c) < 1e-12f;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const Camera* cam,
                                                              Vector2& localPoint) {
    // The check comes first because WorldToLocal needs an invertible transform. True means only
    // that the point was converted, as it may lie outside the rectangle; on false `localPoint` is
    // untouched.
    if (!rect || rect->IsDegenerate()) return false;
    const Vector3 world = cam ? cam->ScreenToWorldPoint(screenPoint)
                              : Vector3(ReferenceSpace::FromScreen(screenPoint));
    localPoint = rect->WorldToLocal().Apply(world.xy());
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const Camera* cam,
                                                              Vector3& worldPoint) {
    if (!rect || rect->IsDegenerate()) return false;
    const Vector3 world = cam ? cam->ScreenToWorldPoint(screenPoint)
                              : Vector3(ReferenceSpace::FromScreen(screenPoint));
    // The UI is flat: the rectangle's plane is z = its world z.
    worldPoint = {world.x, world.y, rect->position().z};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    // The test is made in local space, so a rotated rectangle is tested by its real shape and not
    // by its bounds.
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
    return cam ? cam->WorldToScreenPoint(worldPoint) : ReferenceSpace::ToScreen(worldPoint.xy());
}

}  // namespace gd
