#pragma once
// The input-event router: takes the pointer's events each frame (in the PollEvents stage),
// raycasts them from the top of the UI's draw order, and sends press, release, click and drag
// notifications (see EventHandlers.h). One router is current: the one enabled last.
//
// A press goes to the down receiver (or, without one, the click receiver) of the object hit;
// the release goes back to it. A release over the same click receiver as the press is a click,
// unless the pointer was dragged: a drag starts once the pointer moved `dragThreshold`
// reference units from the press, and then never ends in a click. At the end of a drag the
// object under the pointer receives OnDrop, and the drag receiver OnEndDrag with
// pointerCurrentRaycast naming the object under the pointer (its tag tells what it is).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/EventHandlers.h"

namespace gd {

class EventSystem : public Behaviour {
  public:
    float dragThreshold = 10;  // reference units

    static EventSystem* current();

    // Everything under a screen point that receives touches, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    static RaycastResult Raycast(Vector2 screenPoint);

    // Routes pointer events (window pixels, origin top left); the frame hook calls it with the
    // events of the frame.
    void Process(const std::vector<PointerEvent>& events);
    bool IsPointerOverGameObject() const;
    const PointerEventData& pointer() const { return data_; }

    // The receiver of interface I for an object: the object itself or its nearest parent with
    // an active, enabled behaviour implementing I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g;
             g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
            if (HasHandler<I>(g)) return g;
        return nullptr;
    }
    template <class I>
    static bool HasHandler(const GameObject* go) {
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get()) && Receives(c.get())) return true;
        return false;
    }
    // Calls fn on every receiving component of `go` that implements I; false when none did.
    template <class I>
    static bool Execute(GameObject* go, PointerEventData& data, void (I::*fn)(PointerEventData&)) {
        if (!go) return false;
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get()) && Receives(c.get())) targets.emplace_back(c.get());
        for (auto& t : targets) {
            Component* c = t.get();
            if (!c || !Receives(c)) continue;  // an earlier receiver may have removed it
            I* handler = dynamic_cast<I*>(c);
            Guard([&] { (handler->*fn)(data); });
        }
        return !targets.empty();
    }
    // Execute on the receiver found by GetEventHandler; returns the object that received.
    template <class I>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data,
                                        void (I::*fn)(PointerEventData&)) {
        GameObject* h = GetEventHandler<I>(go);
        if (h) Execute<I>(h, data, fn);
        return h;
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    static bool Receives(const Component* c);
    static void Guard(const std::function<void()>& fn);
    void Down(Vector2 screen);
    void Move(Vector2 screen);
    void Up(Vector2 screen);
    void UpdateHover(Vector2 screen);

    PointerEventData data_;
    bool pressed_ = false;
    int finger_ = -1;
    int hookId_ = 0;
};

}  // namespace gd
