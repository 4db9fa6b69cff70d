/*
 * Keeps the pointer's latest state and a queue of events until the event router takes them. Push
 * filters out extra fingers when multi-touch is off, then updates the state and queues the event;
 * TakeEvents empties the queue but leaves the state.
 */
#include "platform/engine/Input.h"

namespace gd {
namespace {
bool multiTouch = true;
// -1 means that no finger owns the pointer.
int activeFinger = -1;
bool down = false;
Vector2 position;
std::vector<PointerEvent> pending;
}  // namespace

bool Input::multiTouchEnabled() {
    return multiTouch;
}
void Input::multiTouchEnabled(bool on) {
    multiTouch = on;
}

void Input::Push(const PointerEvent& e) {
    if (!multiTouch) {
        // One finger at a time: the first finger down owns the pointer until it lifts.
        if (e.phase == PointerPhase::Down) {
            // With finger 0 down, a press of finger 1 is dropped here, and its moves and lift are
            // dropped below. Once finger 0 lifts, the next press may take over.
            if (activeFinger != -1 && activeFinger != e.finger) return;
            activeFinger = e.finger;
        } else if (activeFinger != e.finger &&
                   !(activeFinger == -1 && e.phase == PointerPhase::Move)) {
            // A move with no finger down passes, as from a hovering mouse; a lift without an owner
            // does not.
            return;
        }
        if (e.phase == PointerPhase::Up) activeFinger = -1;
    }
    position = e.position;
    if (e.phase == PointerPhase::Down) down = true;
    if (e.phase == PointerPhase::Up) down = false;
    pending.push_back(e);
}

std::vector<PointerEvent> Input::TakeEvents() {
    std::vector<PointerEvent> out;
    out.swap(pending);
    return out;
}

Vector2 Input::pointerPosition() {
    return position;
}
bool Input::pointerDown() {
    return down;
}

void Input::Reset() {
    multiTouch = true;
    activeFinger = -1;
    down = false;
    position = {};
    pending.clear();
}

}  // namespace gd
