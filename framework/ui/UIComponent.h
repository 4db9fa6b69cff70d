#pragma once
// The UI panel manager: the UI root, camera and three panel layers (built out by the panel issue).
#include "framework/core/BaseComponent.h"

namespace LW {


class UIComponent : public BaseComponent {
public:

};

}  // namespace LW
