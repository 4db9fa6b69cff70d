#pragma once
// The final-blow duel: a bar swings back and forth and one tap stops it. Inside the highlighted
// window [failureRange, successRange] (edges included) both fighters play the finishing move;
// outside it the player's fighter makes an ordinary attack. The player's Await state shows the
// widget; it hides itself 0.5 s (real time) after the tap.
//
// A layout whose MinScope/MaxScope admit no window width (none in [0.2, 1]) is rejected when the
// widget is shown: an error names the object and the duel counts as missed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"

namespace gd {
class RectTransform;
class Slider;
}  // namespace gd

namespace LW {

class Monster;
class Player;

class VsBattle : public gd::Behaviour, public gd::IPointerDownHandler {
  public:
    gd::Ref<gd::Slider> slider;
    // Seconds of one sweep from one end to the other.
    float duration = 1;
    gd::Ref<Player> thisPlayer;
    gd::Ref<Monster> thisMonster;
    // Smallest and largest width of the success window, in bar units.
    float MinScope = 0.2f;
    float MaxScope = 1;
    gd::Ref<gd::RectTransform> safearea;
    // Taps count only while set.
    bool isPlaying = true;
    gd::Tweener sliderTween;
    float successRange = 0;
    float failureRange = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(gd::PointerEventData& eventData) override;

    void RandomValue();
    void Loop();
    void Pause();
    void Restart();
    void EndValue();

    // Some window width in [0.2, 1] lies within [MinScope, MaxScope].
    bool ScopeAdmitsWindow() const;
    // The error that names this object and its scope.
    std::string ScopeError() const;

  private:
    // A layout problem was found at this showing: the duel is skipped as a miss.
    void Skip();
};

}  // namespace LW
