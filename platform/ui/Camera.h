#pragma once
// How the 720x1280 reference space sits on the screen, and the UI camera that maps between them.
//
// The reference space is scaled uniformly to fit the screen (gd::Screen) and centred, leaving
// bars on the longer side (letterboxing):
//   scale  = min(screenWidth / 720, screenHeight / 1280)
//   offset = ((screenWidth - 720 * scale) / 2, (screenHeight - 1280 * scale) / 2)
//   screen = offset + reference * scale          (pixels, origin bottom left)
// The renderer draws the draw list with this same mapping, so that what the UI lays out and what
// the pointer hits agree.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gd {

struct ReferenceSpace {
    static constexpr float width = 720;
    static constexpr float height = 1280;
    static float scale();
    static Vector2 offset();
    // Screen pixels with the origin at the bottom left.
    static Vector2 ToScreen(Vector2 reference);
    static Vector2 FromScreen(Vector2 screenPixels);
    // Window pixels (origin top left, as pointer events carry them) to screen pixels.
    static Vector2 WindowToScreen(Vector2 windowPixels);
    static Vector2 ScreenToWindow(Vector2 screenPixels);
};

// The UI camera. The canvas's world space is the reference space; the camera maps it to the
// screen and back exactly as the renderer draws it. Where the camera object sits does not
// matter: a UI root prefab may place it anywhere.
class Camera : public Behaviour {
  public:
    int depth = 0;

    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;

    // The enabled camera that was enabled last; null when none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gd
