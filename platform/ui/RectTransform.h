#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle by anchors, offsets and pivot.
//
// Units are canvas units: the root canvas's world space is the 720x1280 reference space (origin
// bottom left, y up), so world coordinates of UI objects are reference units.
//   size          = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot point   = parentMin + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect          = (-pivot * size, size) around the pivot point, in the object's local space
// offsetMin/offsetMax are the rectangle's corners relative to the anchor corners. Changing the
// anchors, pivot or size keeps anchoredPosition and sizeDelta; a parent whose rectangle changes
// re-lays its children out so that their anchored values hold.
#include <array>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/render/DrawList.h"

namespace gd {

class Camera;
class GameObject;

class RectTransform : public Transform {
  public:
    RectTransform() { isRect_ = true; }
    // The transform as a RectTransform, or null when it is a plain one.
    static RectTransform* Of(Transform* t) {
        return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && t->isRectTransform() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    // A new active object carrying a RectTransform under `parent` (null: a scene root), centred
    // on its parent's centre with the given size.
    static RectTransform* Create(std::string name, Transform* parent = nullptr,
                                 Vector2 size = {100, 100});

    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void pivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void anchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void anchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vector2 v);
    Vector2 offsetMin() const;
    void offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 v);
    // Sets the size along one axis (0 = horizontal, 1 = vertical) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretches to the parent: anchors (0,0)-(1,1), zero offsets.
    void Stretch();

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const { return {rect().width, rect().height}; }
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect worldRect() const;
    Vector2 worldCenter() const;
    // True when the world transform is degenerate (a zero scale): such a rectangle neither
    // draws nor receives touches.
    bool IsDegenerate() const;

    // Re-lays the children out against this rectangle, keeping their anchored values; called
    // whenever this rectangle's size or pivot changed.
    void RelayoutChildren();

  protected:
    void OnTransformParentChanged(bool worldPositionStays) override;
    void CopyPlacementFrom(const Transform& other) override;

  private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Applies a change of layout values while keeping the anchored position.
    template <class Fn>
    void ChangeLayout(Fn&& fn);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The anchor reference point the local position was last laid out against; the anchored
    // position is the local position minus this.
    Vector2 anchorRef_;
    mutable Rect rect_;  // rect(), kept like the world matrix
    mutable Stamp rectAt_;
};

// Conversions between screen pixels (origin bottom left) and rectangles, through a camera (null:
// the UI's standard mapping of the reference space into the screen).
struct RectTransformUtility {
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* cam = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
};

}  // namespace gd
