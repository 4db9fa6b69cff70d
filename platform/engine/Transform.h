#pragma once
// Placement of an object relative to its parent, and access to the hierarchy.
// Rotation is about z only (the game is 2D); the UI's RectTransform derives from this.
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gd {

class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    void localPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localEulerAngles() const { return localEuler_; }
    void localEulerAngles(Vector3 e) { localEuler_ = e; }
    Vector3 localScale() const { return localScale_; }
    void localScale(Vector3 s) { localScale_ = s; }

    // World placement, composed through the parents.
    Vector3 position() const;
    void position(Vector3 p);
    float eulerZ() const;
    Vector3 lossyScale() const;
    void Rotate(Vector3 eulerDegrees) { localEuler_ = localEuler_ + eulerDegrees; }

    // Maps this transform's local plane to the world's, and back.
    virtual Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }

    Transform* parent() const;
    // Moves the object under `parent` (null: a root of its scene). With worldPositionStays the
    // world placement is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // The direct child with that name, or a path "a/b/c" of direct children; null if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    // True for the UI's RectTransform; lets per-frame UI code skip a dynamic_cast.
    bool isRectTransform() const { return isRect_; }

  protected:
    friend class GameObject;
    // Called after the parent changed; RectTransform re-lays itself out (keeping its anchored
    // layout, or the world placement that SetParent kept).
    virtual void OnTransformParentChanged(bool /*worldPositionStays*/) {}
    virtual void CopyPlacementFrom(const Transform& other);
    // Tells the behaviours of this object and its descendants that want to know.
    void NotifyParentChanged();

    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_ = Vector3::one();
    bool isRect_ = false;
};

}  // namespace gd
