#pragma once
// Pointer scripting on the headless host, in the player's terms: tap the object named X, drag X
// onto Y. Tests, the screenshot tool and the benchmarks drive the game through it. Positions are
// the centres of the objects' rectangles; each step is a frame of the host, so the event router
// sees the input as it would from a finger.
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"

namespace gd::pointer {

// The first active object with that name, depth first through the open scenes and the
// persistent scene; null when there is none.
GameObject* Find(std::string_view name);
// Window pixels (origin top left) of an object's rectangle centre, or of a reference point.
Vector2 WindowPointOf(const GameObject* go);
Vector2 WindowPointOfReference(Vector2 reference);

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
