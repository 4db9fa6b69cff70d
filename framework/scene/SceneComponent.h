#pragma once
// Scene switching behind the loading panel (built out by the scene issue).
#include "framework/core/BaseComponent.h"

namespace LW {


class SceneComponent : public BaseComponent {
public:

};

}  // namespace LW
