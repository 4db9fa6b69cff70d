#pragma once
// The first-run guide over the home screen: a hand slides from the first gear cell to the
// fighter model while that cell's icon is lifted above the overlay (step 0); once a piece is
// worn the overlay dims and the step-1 objects (the start button) are lifted; pressing start
// ends the guide for good and saves that it is done.
//
// The hand follows the cell as the board pages; while the cell's page is out of view it taps
// the pager button that leads back to it instead of pointing at a piece it does not mean.
#include "framework/ui/BaseUI.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace gd {
class RectTransform;
class Transform;
}  // namespace gd

namespace LW {

class Equip;

class UIGuidePanel : public BaseUI {
  public:
    static constexpr float ArmingSeconds = 2.0f;
    static constexpr float HandSeconds = 2.0f;
    static constexpr int IconOrder = 11;
    // The hand's tap on a pager button: its travel (reference units) and period (seconds).
    static constexpr float TapTravel = 24.0f;
    static constexpr float TapSeconds = 0.6f;

    gd::Ref<gd::RectTransform> Hand;
    gd::Ref<gd::Transform> role;
    gd::Ref<gd::Transform> equip;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void UpdateStep(int step);
    void UpdateEquip(Equip* equip);
    void StartGame();

  private:
    gd::Routine Run();
    // Where the hand goes this frame; false when it has nowhere to point.
    bool HandTarget(gd::Vector3& at);

    // The board's pager viewport and its buttons, to tell whether the cell's page is in view.
    gd::Ref<gd::RectTransform> viewport_;
    gd::Ref<gd::Transform> previous_;
    gd::Ref<gd::Transform> next_;
    bool sliding_ = false;
    float phase_ = 0;  // seconds into the slide or the tap
    bool onCell_ = true;
};

}  // namespace LW
