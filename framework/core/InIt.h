#pragma once
// The bootstrap behaviour on "[Lanternworks]": starts the framework and forwards the engine's
// frame callbacks to the core components' dispatcher.
#include "platform/engine/Component.h"

namespace LW {

class InIt : public gd::Behaviour {
  public:
    // Application start, before the first scene: the persistent bootstrap object.
    static void Main();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
};

}  // namespace LW
