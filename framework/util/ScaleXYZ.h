#pragma once
// Pulses its object's scale between where it starts and 1.2, half a second each way, forever,
// on unscaled time (it keeps pulsing while the game is paused by a zero time scale).
#include "platform/engine/Component.h"

namespace LW {

class ScaleXYZ : public gd::Behaviour {
  public:
    void Start() override;
};

}  // namespace LW
