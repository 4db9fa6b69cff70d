#pragma once
// What the desktop advert simulator puts on screen: a strip at the bottom while a banner shows
// (tapping it is a banner click) and, while a full-screen advert is up, an overlay over the whole
// game with the placement, its countdown and a close button. The view lives on its own canvas
// above every other, on an object that survives scene switches, and only reads the simulator's
// state each frame; taps go back to the simulator.
#include <memory>

#include "platform/ads/AdsSimulator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace gd {

class GameObject;
class Text;

class AdsSimulatorView : public Behaviour {
  public:
    static constexpr int kSortingOrder = 30000;
    // Banner strip height in reference units (the standard 50 dp banner on a 720-wide screen).
    static constexpr float kBannerHeight = 112;

    // Builds the view for `simulator` (the engine must be running). Returns the view.
    static AdsSimulatorView* Attach(const std::shared_ptr<AdsSimulator>& simulator);

    void Update() override;

    std::weak_ptr<AdsSimulator> simulator;
    Ref<GameObject> bannerStrip;
    Ref<Text> bannerLabel;
    Ref<GameObject> overlay;
    Ref<Text> overlayLabel;
    Ref<Text> countdownLabel;
    Ref<GameObject> closeButton;
};

}  // namespace gd
