/*
 * Keeps a value within two limits and mirrors it in the anchors of the fill and the handle.
 * Pointer input becomes a fraction of the bar, then a value, and each change of value goes through
 * Set, which clamps, rounds, updates the visuals and then notifies. The pointer handlers check
 * IsInteractable; setting the value from code does not.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::Slider, gd::Selectable, gd::IDragHandler, gd::IInitializePotentialDragHandler);

void Slider::minValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

// The current value is fitted to the new limit and listeners hear of it: with a value of 8, a new
// maximum of 5 reports 5.
void Slider::maxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed ones work: from 10 to 0, a value of 2.5 gives
    // -7.5 / -10 = 0.75.
    if (maxValue_ == minValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::normalizedValue(float v) {
    value(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    // The limits may be reversed, while std::clamp needs the lower bound first.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float nv = std::clamp(v, lo, hi);
    if (wholeNumbers) nv = std::round(nv);
    // The same value raises no event, but the visuals are still updated, since a changed limit
    // moves the fraction.
    if (nv == value_) {
        UpdateVisuals();
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() const {
    const float t = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // Replaces the anchor's coordinate along the bar and keeps the one across it.
    auto set = [axis](Vector2 v, float x) {
        if (axis == 0)
            v.x = x;
        else
            v.y = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        Vector2 mn = set(fill->anchorMin(), reverse ? 1 - t : 0);
        Vector2 mx = set(fill->anchorMax(), reverse ? 1 : t);
        fill->anchorMin(mn);
        fill->anchorMax(mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reverse ? 1 - t : t;
        handle->anchorMin(set(handle->anchorMin(), at));
        handle->anchorMax(set(handle->anchorMax(), at));
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The bar is the fill's parent (or the handle's, or the slider itself).
    const RectTransform* area = nullptr;
    if (auto* f = fillRect.get()) area = dynamic_cast<const RectTransform*>(f->parent());
    if (!area)
        if (auto* h = handleRect.get()) area = dynamic_cast<const RectTransform*>(h->parent());
    if (!area) area = dynamic_cast<const RectTransform*>(transform());
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     area, e.position, e.pressEventCamera.get(), local))
        return;
    const Rect r = area->rect();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // A bar without length gives 0. With r.x = -100, a width of 200 and local.x = 50, t is 0.75,
    // or 0.25 once reversed.
    float t = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    normalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The value jumps to the pointer on the press itself, before any drag.
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

// Without the threshold the value follows the pointer from the first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

}  // namespace gd
