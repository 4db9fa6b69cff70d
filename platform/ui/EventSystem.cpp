/*
 * Feeds the pointer events of a frame into one shared record, data_, and calls handlers on the
 * objects under the pointer. The hook added in OnEnable runs Process if this router is the current
 * one; Process sorts events by phase into Down, Move and Up. These three go through UpdateHover
 * first or early on, which raycasts and refreshes position, delta and the object hit. Down then
 * fixes the receivers of the press, and Move and Up work with those stored receivers instead of
 * searching again, except for the click and drop checks at the release.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/assets/FieldBinding.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::EventSystem, gd::Behaviour);

namespace {
// Enabled routers in the order they were enabled, so the back is the current one. A null entry
// stands for a router that no longer exists.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}
// Without an event camera the canvas is laid out in reference space, so the point is converted by
// ReferenceSpace alone.
Vector3 ScreenToWorld(const Canvas* canvas, Vector2 screen) {
    const Camera* cam = canvas->eventCamera();
    return cam ? cam->ScreenToWorldPoint(screen) : Vector3(ReferenceSpace::FromScreen(screen));
}
}  // namespace

// Null entries go first, so that back() is a live router. With A enabled before B the result is B;
// once B is disabled it is A again, and null when the list is empty.
EventSystem* EventSystem::current() {
    auto& s = Systems();
    std::erase_if(s, [](const Ref<EventSystem>& e) { return !e; });
    return s.empty() ? nullptr : s.back().get();
}

// A component that is not a Behaviour has no enabled state, so the activity of its object decides.
// `c` must not be null.
bool EventSystem::Receives(const Component* c) {
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

void EventSystem::Guard(const std::function<void()>& fn) {
    Engine::Guard("pointer handler", fn);
}

// Canvases and graphics both come in draw order, so both loops run backwards to put the topmost
// hit first. The graphics are collected beforehand because Walk visits them forwards only; the raw
// pointers are not kept beyond this call.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::DrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        canvas->Refresh();
        const Vector3 world = ScreenToWorld(canvas, screen);
        std::vector<std::pair<const Graphic*, UIDrawContext>> graphics;
        canvas->Walk([&](const Graphic& g, const UIDrawContext& ctx) {
            if (g.raycastTarget() && ctx.blocksRaycasts) graphics.emplace_back(&g, ctx);
        });
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            // The clip is compared in world units, like the graphic itself: a part hidden by a
            // mask cannot be hit, even if the graphic's own rectangle contains the point.
            if (g->second.clipped && !g->second.clip.Contains(world.xy())) continue;
            if (!g->first->Raycast(world.xy())) continue;
            RaycastResult r;
            r.gameObject = Ref<GameObject>(g->first->gameObject());
            r.worldPosition = {world.x, world.y, g->first->transform()->position().z};
            r.screenPosition = screen;
            r.sortingOrder = canvas->sortingOrder();
            hits.push_back(r);
        }
    }
    return hits;
}

RaycastResult EventSystem::Raycast(Vector2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? RaycastResult{} : all.front();
}

// Answers from the raycast of the last UpdateHover, not from a fresh one.
bool EventSystem::IsPointerOverGameObject() const {
    return data_.pointerCurrentRaycast.isValid();
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    for (const auto& e : events) {
        const Vector2 screen = ReferenceSpace::WindowToScreen(e.position);
        switch (e.phase) {
            case PointerPhase::Down:
                if (pressed_ && e.finger != finger_)
                    break;                         // one pointer: a second finger is ignored
                // Releasing at the last known position makes Up skip its Move, so the old press
                // ends without an extra drag step before the new one begins.
                if (pressed_) Up(data_.position);  // the release of the last press was lost
                finger_ = e.finger;
                Down(screen);
                break;
            case PointerPhase::Move:
                // While nothing is pressed, any finger may move the hover; during a press only the
                // pressing finger counts.
                if (pressed_ && e.finger != finger_) break;
                Move(screen);
                break;
            case PointerPhase::Up:
                if (!pressed_ || e.finger != finger_) break;
                Up(screen);
                break;
        }
    }
}

// The delta has to be taken before position is overwritten. pointerEnter holds the object hit, not
// the receiver, which is looked up among its parents for each notification. Nothing is sent while
// the same object stays under the pointer.
void EventSystem::UpdateHover(Vector2 screen) {
    data_.delta = screen - data_.position;
    data_.position = screen;
    data_.pointerCurrentRaycast = Raycast(screen);
    GameObject* now = data_.pointerCurrentRaycast.gameObject.get();
    GameObject* before = data_.pointerEnter.get();
    if (now == before) return;
    if (before)
        ExecuteHierarchy<IPointerExitHandler>(before, data_, &IPointerExitHandler::OnPointerExit);
    data_.pointerEnter = Ref<GameObject>(now);
    if (now)
        ExecuteHierarchy<IPointerEnterHandler>(now, data_, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Down(Vector2 screen) {
    pressed_ = true;
    // Set ahead of UpdateHover so that enter and exit handlers run by this press see a zero delta,
    // not the jump from the previous position.
    data_.position = screen;
    UpdateHover(screen);
    data_.delta = {};
    data_.pressPosition = screen;
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;
    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.used = false;
    // Restored for each press, so a receiver that clears it in OnPointerDown or
    // OnInitializePotentialDrag affects this press alone; its drag then starts at the first move.
    data_.useDragThreshold = true;
    GameObject* go = data_.pointerCurrentRaycast.gameObject.get();
    Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    data_.pressEventCamera = Ref<Camera>(canvas ? canvas->eventCamera() : Camera::main());
    data_.enterEventCamera = data_.pressEventCamera;

    GameObject* pressed =
        go ? ExecuteHierarchy<IPointerDownHandler>(go, data_, &IPointerDownHandler::OnPointerDown)
           : nullptr;
    // Looked up apart from the down receiver, as the two may be different objects. If nothing
    // takes the down, the click receiver stands in as the press receiver and is offered the
    // release.
    GameObject* click = go ? GetEventHandler<IPointerClickHandler>(go) : nullptr;
    if (!pressed) pressed = click;
    const float now = static_cast<float>(Time::unscaledTime());
    if (pressed && pressed == data_.pointerPress.get() && now - data_.clickTime < 0.3f)
        ++data_.clickCount;
    else
        data_.clickCount = 1;
    data_.clickTime = now;
    data_.pointerPress = Ref<GameObject>(pressed);
    data_.rawPointerPress = Ref<GameObject>(go);
    data_.pointerClick = Ref<GameObject>(click);
    data_.pointerDrag = Ref<GameObject>(go ? GetEventHandler<IDragHandler>(go) : nullptr);
    // Sent at the press, before it is known whether a drag will follow.
    if (data_.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data_.pointerDrag.get(), data_,
            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(Vector2 screen) {
    UpdateHover(screen);
    if (!pressed_ || !data_.pointerDrag) return;
    if (!data_.dragging) {
        // The straight distance from the press point, turned from pixels into reference units. At
        // scale 2, 15 pixels are 7.5 units and stay below the default threshold of 10; 20 pixels
        // are exactly 10 and start the drag.
        const float moved = (screen - data_.pressPosition).magnitude() / ReferenceSpace::scale();
        if (data_.useDragThreshold && moved < dragThreshold) return;
        // dragging is still false while OnBeginDrag runs. The first OnDrag follows within the same
        // call.
        Execute<IBeginDragHandler>(data_.pointerDrag.get(), data_, &IBeginDragHandler::OnBeginDrag);
        data_.dragging = true;
        // A drag is never a click; a press receiver other than the dragged one is released.
        data_.eligibleForClick = false;
        if (data_.pointerPress.get() != data_.pointerDrag.get()) {
            Execute<IPointerUpHandler>(data_.pointerPress.get(), data_,
                                       &IPointerUpHandler::OnPointerUp);
            // Cleared so that Up does not send this receiver a second OnPointerUp; Execute ignores
            // a null object.
            data_.pointerPress = nullptr;
            data_.rawPointerPress = nullptr;
        }
    }
    // Tested again because OnBeginDrag or OnPointerUp may have cleared the drag receiver.
    if (data_.pointerDrag)
        Execute<IDragHandler>(data_.pointerDrag.get(), data_, &IDragHandler::OnDrag);
}

void EventSystem::Up(Vector2 screen) {
    // A release away from the last position counts as a move first. Pressed at (100, 100) and
    // released at (160, 100) at scale 1, a draggable object gets begin, drag and end, and no
    // click.
    if (!(screen == data_.position)) Move(screen);
    // Raycasts once more, since drag handlers run by Move may have changed what lies under the
    // pointer.
    UpdateHover(screen);
    pressed_ = false;
    finger_ = -1;
    GameObject* over = data_.pointerCurrentRaycast.gameObject.get();
    Execute<IPointerUpHandler>(data_.pointerPress.get(), data_, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHere = over ? GetEventHandler<IPointerClickHandler>(over) : nullptr;
    // Click receivers are compared, not the objects hit, so pressing one child of a button and
    // releasing over another still clicks. A drag has cleared eligibleForClick and so reaches the
    // drop branch. OnEndDrag comes last, after any OnDrop.
    if (data_.pointerClick && data_.pointerClick.get() == clickHere && data_.eligibleForClick)
        Execute<IPointerClickHandler>(data_.pointerClick.get(), data_,
                                      &IPointerClickHandler::OnPointerClick);
    else if (data_.pointerDrag && data_.dragging && over)
        ExecuteHierarchy<IDropHandler>(over, data_, &IDropHandler::OnDrop);
    if (data_.pointerDrag && data_.dragging)
        Execute<IEndDragHandler>(data_.pointerDrag.get(), data_, &IEndDragHandler::OnEndDrag);
    // Ends the press but leaves position, pointerEnter and the current raycast, from which
    // hovering carries on.
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerClick = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
}

void EventSystem::OnEnable() {
    Systems().push_back(Ref<EventSystem>(this));
    // The hook captures a Ref instead of `this`, so it can tell when the router is gone. Routers
    // that are not current return before TakeEvents and leave the events to the current one.
    Ref<EventSystem> self(this);
    hookId_ = Engine::Current().AddHook(FrameStage::PollEvents, [self] {
        EventSystem* es = self.get();
        if (!es || es != EventSystem::current()) return;
        Canvas::RefreshAll();
        es->Process(Input::TakeEvents());
    });
}

void EventSystem::OnDisable() {
    // An id of 0 means no hook is held. The engine may already be gone when the router is
    // disabled, hence the HasCurrent test.
    if (hookId_ && Engine::HasCurrent()) Engine::Current().RemoveHook(hookId_);
    hookId_ = 0;
    std::erase_if(Systems(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
}

GD_REGISTER_FIELDS(EventSystem, Field("dragThreshold", &EventSystem::dragThreshold));

}  // namespace gd
