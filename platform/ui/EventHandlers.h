#pragma once
// Pointer notifications, as interfaces that components implement. The event router finds the
// receiver on the object hit by the pointer or, failing that, on its nearest parent that has
// one; only enabled behaviours on active objects receive.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace gd {

class Camera;
class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object that was hit; null when nothing was
    Vector3 worldPosition;
    Vector2 screenPosition;
    int sortingOrder = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The one pointer's state, handed to every notification of a press. Positions are screen pixels
// with the origin at the bottom left (convert with RectTransformUtility).
struct PointerEventData {
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;  // what is under the pointer now
    RaycastResult pointerPressRaycast;    // what was under it at the press
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;  // the receiver of down/up (or of the click)
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;  // the receiver of the drag notifications
    Ref<GameObject> pointerClick;
    Ref<Camera> pressEventCamera;
    Ref<Camera> enterEventCamera;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace gd
