#pragma once
// Fits its rectangle to the screen's safe area (gd::Screen), within its parent: anchors follow
// the safe area every frame, offsets stay zero. Panels put their content under one to keep it
// clear of notches and rounded corners.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gd {

class SafeArea : public Behaviour {
  public:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();

  private:
    Vector2 lastMin_{-1, -1}, lastMax_{-1, -1};
};

}  // namespace gd
