#pragma once
// Game constants and the totals of the gear being worn.
#include <cstdint>
#include <string>

namespace LW {

struct DataConfig {
    static constexpr int32_t Game_Level_ID = 20001;
    static constexpr int32_t Game_Player_ID = 30001;
    // The save file's name: package identifier + version + ".txt", no separator ("a.b.c1.2.txt").
    static std::string Game_Data();

    // Attribute totals of the worn gear, kept by the attribute panel.
    static inline float Hp = 0;
    static inline float Dex = 0;
    static inline float Atk = 0;
    static inline float Def = 0;

    // True while the progress record says the first-run guide is not finished.
    static bool IsNoviceGuide();
};

}  // namespace LW
