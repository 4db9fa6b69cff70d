/*
 * Picks one of two registered colours from the state it is handed and applies it to the label;
 * with no label set, the call does nothing.
 */
#include "framework/util/ToggleFontColors.h"

#include "platform/assets/FieldBinding.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::ToggleFontColors, gd::Behaviour);
GD_REGISTER_FIELDS(LW::ToggleFontColors, gd::Field("pitchColor", &LW::ToggleFontColors::pitchColor),
                   gd::Field("notCheckedColor", &LW::ToggleFontColors::notCheckedColor),
                   gd::Field("proUGUI", &LW::ToggleFontColors::proUGUI));

void ToggleFontColors::ChangeColor(bool isOn) {
    if (gd::Text* label = proUGUI.get()) label->color(isOn ? pitchColor : notCheckedColor);
}

}  // namespace LW
