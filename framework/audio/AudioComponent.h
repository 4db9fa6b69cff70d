#pragma once
// Music and sound effects by name (built out by the audio issue).
#include "framework/core/BaseComponent.h"

namespace LW {


class AudioComponent : public BaseComponent {
public:

};

}  // namespace LW
