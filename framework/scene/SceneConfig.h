#pragma once
// The scene configuration object of the game scene; it has nothing to do at start.
#include "framework/assets/Reference.h"

namespace LW {

class SceneConfig : public Reference {
  public:
    void Start() override {}
};

}  // namespace LW
