#pragma once
// What the desktop advert simulator puts on screen: a strip at the bottom while a banner shows
// (tapping it is a banner click) and, while a full-screen advert is up, a veil over the whole
// game with a card in the middle: the kind of advert and its placement, the countdown in words
// and as a draining bar, a line on what closing does now, and a close button at the card's
// corner. Closing is allowed for as long as the advert is up (a rewarded advert closed before
// its countdown ends grants nothing), so the button is always there. A tap anywhere else on the
// veil or the card is a click on the advert.
//
// The card, its bar and its button use the game's own pictures when the content has them (the
// framed panel, the loading bar, the round close button); without them the same layout is drawn
// in plain colours of the game's palette.
//
// The view lives on its own canvas above every other, on an object that survives scene switches,
// and only reads the simulator's state each frame; taps go back to the simulator. Scripts find
// its parts by name: "Overlay" (the veil, active while an advert is up), "Countdown" (its text
// is empty, or "Reward granted", once the countdown is over) and "Close".
#include <memory>

#include "platform/ads/AdsSimulator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace gd {

class GameObject;
class Image;
class Text;

class AdsSimulatorView : public Behaviour {
  public:
    static constexpr int kSortingOrder = 30000;
    // Banner strip height in reference units (the standard 50 dp banner on a 720-wide screen).
    static constexpr float kBannerHeight = 112;

    // Pictures of the card, by content address.
    static constexpr const char* kCardPicture = "Bundle/UI/common/panel_frame.png";
    static constexpr const char* kClosePicture = "Bundle/UI/common/button_close.png";
    static constexpr const char* kBarPicture = "Bundle/UI/common/loading_track.png";
    static constexpr const char* kBarFillPicture = "Bundle/UI/common/loading_fill.png";

    // Builds the view for `simulator` (the engine must be running). Returns the view.
    static AdsSimulatorView* Attach(const std::shared_ptr<AdsSimulator>& simulator);

    void Update() override;

    std::weak_ptr<AdsSimulator> simulator;
    Ref<GameObject> bannerStrip;
    Ref<Text> bannerLabel;
    Ref<GameObject> overlay;
    Ref<GameObject> card;
    Ref<Text> titleLabel;
    Ref<Text> overlayLabel;  // the placement id
    Ref<Text> countdownLabel;
    Ref<GameObject> countdownBar;
    Ref<Image> countdownFill;
    Ref<Text> hintLabel;
    Ref<GameObject> closeButton;
};

}  // namespace gd
