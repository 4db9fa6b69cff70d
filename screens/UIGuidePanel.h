#pragma once
// The first-run guide over the home screen: a hand slides from the first gear cell to the
// fighter model while that cell's icon is lifted above the overlay (step 0); once a piece is
// worn the overlay dims and the step-1 objects (the start button) are lifted; pressing start
// ends the guide for good and saves that it is done.
#include "framework/ui/BaseUI.h"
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

    gd::Ref<gd::RectTransform> Hand;
    gd::Ref<gd::Transform> role;
    gd::Ref<gd::Transform> equip;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateStep(int step);
    void UpdateEquip(Equip* equip);
    void StartGame();

  private:
    gd::Routine Run();
};

}  // namespace LW
