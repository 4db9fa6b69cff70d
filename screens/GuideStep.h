#pragma once
// Marks an object to be drawn above the first-run guide's overlay during one guide step: its
// sorting order becomes OrderSorting while that step is raised and goes back to its own order
// on every other step and when the guide ends.
#include "platform/engine/Component.h"
#include "screens/GuideType.h"

namespace LW {

class GuideStep : public gd::Behaviour {
  public:
    GuideType guideType = GuideType::UI;
    int StepID = 0;
    int OrderSorting = 0;
    int sortingOrder = 0;

    // Saves the object's own sorting order (from the component guideType names, when present).
    void InIt();
    void InIt(int stepID, int orderSorting);
    void Start() override;
    void OnDestroy() override;

    void NextStep(int step);
    void RestoreStep();

  private:
    // Sets the order on the component guideType names; nothing when the object has none.
    void SetOrder(int order);
};

}  // namespace LW
