#pragma once
// A drawing surface of the screen-space UI. Root canvases (and nested ones that override their
// sorting) each draw their part of the hierarchy as one draw source, in ascending sorting order;
// within one canvas objects draw in hierarchy order (parent before children, earlier siblings
// first), so later siblings draw over earlier ones. The event router raycasts the same order
// from the top.
//
// A root canvas lays its own rectangle out over the reference space (see CanvasScaler); every
// canvas's world space is the reference space, so UI world coordinates are reference units.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"

namespace gd {

class Camera;
class CanvasGroup;
class CanvasScaler;
class RectMask2D;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;

    bool overrideSorting() const { return overrideSorting_; }
    void overrideSorting(bool v);
    // The order among canvases; a nested canvas uses its own only with overrideSorting.
    int sortingOrder() const;
    void sortingOrder(int v);

    // A root canvas has no canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // True for a canvas that draws as its own source: a root, or a nested one with overrideSorting.
    bool DrawsItself() const;
    // The camera to convert screen points with: worldCamera, else the main camera (may be null,
    // which the conversions treat as the standard mapping).
    Camera* eventCamera() const;
    // Canvas units per reference unit of the root canvas (1 when letterboxed).
    float scaleFactor() const;

    // Lays a root canvas's rectangle out for the current screen size.
    void Refresh();
    static void RefreshAll();

    // Walks this canvas's part of the hierarchy in draw order, skipping inactive objects and
    // nested canvases that draw themselves.
    void Walk(const std::function<void(const Graphic&, const UIDrawContext&)>& visit) const;
    void Draw(DrawList& out) const;

    // Canvases that draw themselves, in draw order (bottom first).
    static std::vector<Canvas*> DrawOrder();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    struct WalkCache;

    // The nearest canvas above this one (null for a root) and this object's scaler.
    const Canvas* parentCanvas() const;
    const CanvasScaler* scaler() const;
    void CacheLookups() const;
    const WalkCache& walkCache() const;
    void WalkNodes(const WalkCache& w, int index, UIDrawContext ctx, bool isStart,
                   const std::function<void(const Graphic&, const UIDrawContext&)>& visit) const;

    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
    int sourceId_ = 0;
    long long enableSerial_ = 0;
    bool warnedNoRect_ = false;
    // The rectangle as it was before Refresh laid it out as a root; given back once the canvas
    // is nested again (a panel with its own canvas is built at the scene root, then moved under
    // its layer, where its authored anchors must hold).
    struct AuthoredRect {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        Vector3 anchoredPosition, localScale;
    };
    std::optional<AuthoredRect> authored_;

    // Hierarchy lookups, valid while GameObject::hierarchyVersion() keeps the value they were
    // made at: a frame then walks and sorts the canvases without searching components.
    mutable const Canvas* parentCanvas_ = nullptr;
    mutable const CanvasScaler* scaler_ = nullptr;
    mutable std::uint64_t lookupsVersion_ = 0;
    // Shared so that a walk in progress keeps its nodes if a visit makes the canvas rebuild them.
    mutable std::shared_ptr<const WalkCache> walk_;
};

// How a root canvas fits the screen. Without a scaler (or in Letterbox mode) the canvas is the
// 720x1280 reference rectangle and the screen shows bars where its aspect differs. The other
// modes size the canvas to the whole screen: MatchWidthOrHeight blends between matching the
// reference width (0) and height (1); Expand keeps all of the reference visible; Shrink fills.
enum class ScreenMatchMode { Letterbox, MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Behaviour {
  public:
    Vector2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Letterbox;
    float matchWidthOrHeight = 0;
};

// Fades and blocks a whole subtree.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;
};

// Clips the drawing and the touches of its descendants to its rectangle.
class RectMask2D : public Behaviour {};

}  // namespace gd

namespace gd {
// Whether the canvas groups above (and on) an object let it be interacted with.
bool GroupsAllowInteraction(const GameObject* go);
}  // namespace gd
