#pragma once
// The game scene's script. When the scene starts (a cold start) it shows the home screen and,
// while the first-run guide is pending, the guide and the launch story. It also keeps when the
// application went to the background, for the promotion shown on coming back.
#include "platform/engine/Component.h"

namespace LW {

class GameConfig : public gd::Behaviour {
  public:
    bool isInBackground = false;
    // Real time since start at which the application went to the background.
    float timeInBackground = 0;

    void Start() override;
};

}  // namespace LW
