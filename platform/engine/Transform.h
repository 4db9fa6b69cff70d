#pragma once
// Placement of an object relative to its parent, and access to the hierarchy.
// Rotation is about z only (the game is 2D); the UI's RectTransform derives from this.
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gd {

class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    void localPosition(Vector3 p) {
        localPosition_ = p;
        NotePlacementChanged();
    }
    Vector3 localEulerAngles() const { return localEuler_; }
    void localEulerAngles(Vector3 e) {
        localEuler_ = e;
        NotePlacementChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void localScale(Vector3 s) {
        localScale_ = s;
        NotePlacementChanged();
    }

    // World placement, composed through the parents.
    Vector3 position() const;
    void position(Vector3 p);
    float eulerZ() const;
    Vector3 lossyScale() const;
    void Rotate(Vector3 eulerDegrees) {
        localEuler_ = localEuler_ + eulerDegrees;
        NotePlacementChanged();
    }

    // Maps this transform's local plane to the world's, and back. Kept until any placement or
    // the hierarchy changes, so a frame's drawing composes each object's matrix once instead of
    // once per descendant.
    Affine2D LocalToWorld() const;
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

    // Counts changes of any object's local placement (position, turn, scale, a rectangle's
    // anchors, pivot and size); with GameObject::hierarchyVersion() it tells when cached world
    // placements are stale. Every write of the placement fields goes through a setter that
    // counts.
    static std::uint64_t placementVersion() { return placementVersion_; }
    static void NotePlacementChanged() { ++placementVersion_; }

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

    // Whether a cache stamped (placement, hierarchy) is still valid.
    struct Stamp {
        std::uint64_t placement = 0, hierarchy = 0;
    };
    static bool Current(const Stamp& s);
    static Stamp Now();

  private:
    inline static std::uint64_t placementVersion_ = 1;  // main thread only, like the hierarchy
    mutable Affine2D world_;
    mutable Stamp worldAt_;
};

}  // namespace gd
