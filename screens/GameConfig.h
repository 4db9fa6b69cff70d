#pragma once
// The game scene's script. When the scene starts (a cold start) it shows the home screen and,
// while the first-run guide is pending, the guide and the launch story. It also keeps when the
// application went to the background and, when the configuration switches the promotion on,
// shows the promotion panel at the cold start (pop-up) and on coming back after long enough
// (full screen), unless an advert caused the absence.
#include "platform/engine/Component.h"

namespace LW {

class GameConfig : public gd::Behaviour {
  public:
    bool isInBackground = false;
    // Real time since start at which the application went to the background.
    float timeInBackground = 0;

    void Start() override;
    void OnApplicationPause(bool pause) override;
    // Shows the promotion panel in mode `scr` (0 cold start, 1 coming back).
    void AppOpenAd(int scr);
};

}  // namespace LW
