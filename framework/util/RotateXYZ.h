#pragma once
// Spins its object about its own z axis, clockwise, at RotateSpeed degrees per second.
#include "platform/engine/Component.h"

namespace LW {

class RotateXYZ : public gd::Behaviour {
  public:
    float RotateSpeed = 100;
    void Update() override;
};

}  // namespace LW
