#pragma once
// Names of the music clips.
#include <string>

namespace LW {

struct MusicConfig {
    static inline const std::string BGmain = "main.wav";
    static inline const std::string BGBattle = "fight.wav";
};

}  // namespace LW
