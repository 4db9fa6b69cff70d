#pragma once
// The two scenes the framework knows.
#include <string>

namespace LW {

enum class SceneType : int { ST_MENU = 0, ST_GAME = 1 };

struct SceneConstant {
    static inline const std::string SCENE_Menu = "Menu";
    static inline const std::string SCENE_Game = "Game";
    // "Game", "Menu", or the empty text for any other value.
    static std::string GetNameWithType(SceneType _SceneType) {
        switch (_SceneType) {
            case SceneType::ST_GAME:
                return SCENE_Game;
            case SceneType::ST_MENU:
                return SCENE_Menu;
        }
        return {};
    }
};

}  // namespace LW
