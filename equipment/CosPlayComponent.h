#pragma once
// Costume composition: the player's cached base skeletons (built out by the costume issue).
#include "framework/core/BaseComponent.h"

namespace LW {


class CosPlayComponent : public BaseComponent {
public:

};

}  // namespace LW
