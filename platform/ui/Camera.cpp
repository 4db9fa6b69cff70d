/*
 * Maps points between the reference rectangle and screen pixels with one uniform scale and a
 * centring offset, both worked out from the current screen size on each call. Enabled cameras
 * share one list in enabling order, and its last live entry is the main camera.
 */
#include "platform/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/assets/FieldBinding.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeRegistry.h"

namespace gd {

GD_REGISTER_TYPE(gd::Camera, gd::Behaviour);

// A 1080x2400 screen gives min(1.5, 1.875) = 1.5, and offset() then returns (0, 240).
float ReferenceSpace::scale() {
    const float s = std::min(Screen::width() / width, Screen::height() / height);
    // A screen without size would give 0, and FromScreen divides by this.
    return s > 0 ? s : 1.0f;
}

Vector2 ReferenceSpace::offset() {
    const float s = scale();
    return {(Screen::width() - width * s) / 2, (Screen::height() - height * s) / 2};
}

Vector2 ReferenceSpace::ToScreen(Vector2 reference) {
    return offset() + reference * scale();
}
Vector2 ReferenceSpace::FromScreen(Vector2 screenPixels) {
    return (screenPixels - offset()) / scale();
}
Vector2 ReferenceSpace::WindowToScreen(Vector2 p) {
    return {p.x, static_cast<float>(Screen::height()) - p.y};
}
Vector2 ReferenceSpace::ScreenToWindow(Vector2 p) {
    return {p.x, static_cast<float>(Screen::height()) - p.y};
}

namespace {
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    return ReferenceSpace::ToScreen(world.xy());
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector2 p = ReferenceSpace::FromScreen(screen);
    return {p.x, p.y, 0};
}

Camera* Camera::main() {
    auto& cams = Cameras();
    // Destroyed cameras leave empty refs, which must go before back() is taken.
    std::erase_if(cams, [](const Ref<Camera>& c) { return !c; });
    return cams.empty() ? nullptr : cams.back().get();
}

void Camera::OnEnable() {
    Cameras().push_back(Ref<Camera>(this));
}
void Camera::OnDisable() {
    std::erase_if(Cameras(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

GD_REGISTER_FIELDS(Camera, Field("depth", &Camera::depth));

}  // namespace gd
