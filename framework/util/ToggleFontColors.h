#pragma once
// Colours a toggle's label by its state; bound to the toggle's value-changed notice in a layout.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

namespace LW {

class ToggleFontColors : public gd::Behaviour {
  public:
    gd::Color pitchColor;       // when on
    gd::Color notCheckedColor;  // when off
    gd::Ref<gd::Text> proUGUI;

    void ChangeColor(bool isOn);
};

}  // namespace LW
