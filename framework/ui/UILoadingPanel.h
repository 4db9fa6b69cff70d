#pragma once
// The loading screen: a bar whose fill shows how far a scene switch has come.
#include "framework/ui/BaseUI.h"

namespace gd {
class Image;
}

namespace LW {

class UILoadingPanel : public BaseUI {
  public:
    gd::Ref<gd::Image> BarVaule;
    // A whole percentage, 0 to 100.
    void UpdateProgressValue(int _Value);
};

}  // namespace LW
