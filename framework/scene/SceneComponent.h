#pragma once
// Loads a scene behind the loading panel: the bar counts 1..100, one step a frame at most and
// never ahead of the load; then the scene activates, and half a second later the panel hides
// and the continuation runs.
#include <functional>
#include <string>

#include "framework/core/BaseComponent.h"
#include "framework/scene/SceneConstant.h"
#include "platform/engine/Routine.h"

namespace LW {

class SceneComponent : public BaseComponent {
  public:
    SceneType CurScene = SceneType::ST_MENU;
    int LoadPercent = 0;
    int DisplayPercent = 0;
    std::function<void()> SceneAction;

    void InIt() override {}
    void LoadScene(SceneType _SceneType, std::function<void()> _SceneAction = nullptr);
    gd::Routine FuncLoadScene(std::string _SceneName, SceneType _SceneType);
};

}  // namespace LW
