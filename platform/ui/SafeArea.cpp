/*
 * Converts two opposite corners of the safe rectangle into the parent's local space and writes
 * them as fractions of the parent, which become the anchors.
 */
#include "platform/ui/SafeArea.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::SafeArea, gd::Behaviour);

void SafeArea::Apply() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
    if (!parent) return;
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
    Vector2 lo, hi;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            parent, {Screen::safeX(), Screen::safeY()}, cam, lo) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(
            parent, {Screen::safeX() + Screen::safeWidth(), Screen::safeY() + Screen::safeHeight()},
            cam, hi))
        return;
    const Rect pr = parent->rect();
    // Keeps the divisions below from dividing by zero while the parent has no size.
    if (pr.width <= 0 || pr.height <= 0) return;
    // With pr.x = -200, a width of 400 and lo.x = -180, the left anchor is 20 / 400 = 0.05.
    const Vector2 mn{(lo.x - pr.x) / pr.width, (lo.y - pr.y) / pr.height};
    const Vector2 mx{(hi.x - pr.x) / pr.width, (hi.y - pr.y) / pr.height};
    // Unchanged anchors are not written again; the offsets are tested too, so that a change made
    // to them elsewhere is undone.
    if (mn == lastMin_ && mx == lastMax_ && rt->offsetMin() == Vector2{} &&
        rt->offsetMax() == Vector2{})
        return;
    lastMin_ = mn;
    lastMax_ = mx;
    rt->anchorMin(mn);
    rt->anchorMax(mx);
    rt->offsetMin({0, 0});
    rt->offsetMax({0, 0});
}

}  // namespace gd
