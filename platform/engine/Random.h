#pragma once
// The one seedable random source that all game code draws from.
#include <cstdint>

namespace gd {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    // [0, 1)
    static float value();
    // [min, max) for integers (min when max <= min), [min, max] for floats.
    static int Range(int min, int max);
    static float Range(float min, float max);
    static std::uint64_t Next();
};

}  // namespace gd
