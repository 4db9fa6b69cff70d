#pragma once
// Stands for the player's finger at the final-blow duel. Put on the duel widget's object, it
// runs only while the duel shows: at each showing it decides from its own draw whether this tap
// hits (with probability `hitRate`), waits until the widget takes taps and the bar is inside the
// window (a hit) or outside it (a miss), and presses the widget as a real tap does.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace LW {
class VsBattle;
}

namespace balance {

class DuelTapper : public gd::Behaviour {
  public:
    gd::Ref<LW::VsBattle> duel;
    double hitRate = 0.75;
    // A uniform draw in [0, 1); separate from the battle's source so that the tap rate does not
    // change the battle's own draws.
    std::function<double()> draw;
    // Showings and taps that landed inside the window.
    int showings = 0;
    int hits = 0;

    void OnEnable() override;
    void Update() override;

  private:
    bool wantHit_ = true;
    bool tapped_ = false;
    float waited_ = 0;
};

}  // namespace balance
