#pragma once
// The pointer (mouse or touch). The host pushes raw events; the UI's event router takes them
// each frame. With multi-touch off only the first finger is reported.
#include <vector>

#include "platform/engine/Math.h"

namespace gd {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    Vector2 position;  // window pixels, origin at the top left
    int finger = 0;
};

class Input {
  public:
    static bool multiTouchEnabled();
    static void multiTouchEnabled(bool on);

    static void Push(const PointerEvent& e);
    // Events since the last call, in order.
    static std::vector<PointerEvent> TakeEvents();
    static Vector2 pointerPosition();
    static bool pointerDown();
    static void Reset();
};

}  // namespace gd
