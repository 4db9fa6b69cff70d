/*
 * Binds the loading bar's image and turns a percentage into its fill.
 */
#include "framework/ui/UILoadingPanel.h"

#include "platform/assets/FieldBinding.h"
#include "platform/ui/Image.h"

namespace LW {

GD_REGISTER_TYPE(LW::UILoadingPanel, LW::BaseUI);
GD_REGISTER_FIELDS(LW::UILoadingPanel, gd::Field("BarVaule", &LW::UILoadingPanel::BarVaule));

void UILoadingPanel::UpdateProgressValue(int _Value) {
    // 45 fills 0.45 of the bar; without a bound image nothing happens.
    if (gd::Image* bar = BarVaule.get()) bar->fillAmount(static_cast<float>(_Value) / 100.0f);
}

}  // namespace LW
