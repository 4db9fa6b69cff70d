#pragma once
// Pointer scripting on the headless host, in the player's terms: tap the object named X, drag X
// onto Y. Tests, the screenshot tool, the benchmarks and the autoplay bot drive the game through
// it. A gesture is one pointer event (or none) per frame, so the event router sees the input as
// it would from a finger; the host-stepping calls below play a gesture frame by frame, the bot
// pushes one entry a frame from its own hook.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Input.h"

namespace gd::pointer {

// --- where things are, in window pixels (origin top left)

// Window pixels of a point of the UI's world space, of an object's rectangle centre, or of a
// point in reference units.
Vector2 WindowPoint(Vector2 world);
Vector2 WindowPointOf(const GameObject* go);
Vector2 WindowPointOfReference(Vector2 reference);
// The object's on-screen rectangle as (left, top) and (right, bottom); false when it has no
// RectTransform or a degenerate one.
bool WindowRect(const GameObject* go, Vector2& topLeft, Vector2& bottomRight);
// What a touch at window point `p` lands on; null without an event router or when nothing is hit.
GameObject* TopAt(Vector2 p);
// A touch at `p` reaches `go`: it lands on `go`, on something of its own or on what it lies in.
bool Reaches(const GameObject* go, Vector2 p);
// Where a touch reaches the object: its centre, or else the point nearest to it on a grid over
// its rectangle that nothing else covers (a banner may lie over part of a button).
bool VisiblePoint(const GameObject* go, Vector2& p);

// --- gestures: entry i is what the pointer does in frame i (nothing, for a pause)

using Gesture = std::vector<std::optional<PointerEvent>>;
Gesture TapGesture(Vector2 p);
// Two taps `gapFrames` frames apart.
Gesture DoubleTapGesture(Vector2 p, int gapFrames);
// Press at `from`, move in `steps` frames to `to`, release there.
Gesture SwipeGesture(Vector2 from, Vector2 to, int steps);
// Pushes each entry and runs one frame of the host after it.
void Play(Host& host, const Gesture& gesture);

// --- scripted input that steps the host

// Press and release at the centre of the object (two frames). False when it cannot be found or
// there is no event router; a warning is logged when something else lies on top of it.
bool Tap(Host& host, std::string_view name);
bool Tap(Host& host, const GameObject* go);
void TapAt(Host& host, Vector2 reference);
// Press at `from`, move in `steps` frames to `to`, release there.
bool Drag(Host& host, std::string_view from, std::string_view to, int steps = 8);
bool Drag(Host& host, const GameObject* from, const GameObject* to, int steps = 8);
void DragBetween(Host& host, Vector2 referenceFrom, Vector2 referenceTo, int steps = 8);

}  // namespace gd::pointer
