#pragma once
// Haptic pulses with an on/off switch (built out by the haptics issue).
#include "framework/core/BaseComponent.h"

namespace LW {


class VibrationComponent : public BaseComponent {
public:

};

}  // namespace LW
