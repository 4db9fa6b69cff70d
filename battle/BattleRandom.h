#pragma once
// The battle's draws: the attack and taunt choices, the guard roll and the duel window. They come
// from the game's one seedable source unless a draw function is set, which lets a test or a
// replay fix each draw's exact value.
#include <functional>

namespace LW {

struct BattleRandom {
    // [min, max), as gd::Random::Range(int, int).
    static int Range(int min, int max);
    // [min, max], as gd::Random::Range(float, float).
    static float Range(float min, float max);

    static inline std::function<int(int min, int max)> intDraw;
    static inline std::function<float(float min, float max)> floatDraw;
    // Back to the seedable source.
    static void Reset() {
        intDraw = nullptr;
        floatDraw = nullptr;
    }
};

}  // namespace LW
