/*
 * Holds one global generator state that the integer and float draws all advance, so the order of
 * calls decides what each caller gets. The same seed followed by the same calls gives the same
 * numbers.
 */
#include "platform/engine/Random.h"

namespace gd {
namespace {
// splitmix64 seeding into xoshiro256**: small, fast and the same on every platform.
std::uint64_t state[4];
// Advances x through the reference, so successive calls for one seed fill the state with different
// words. That also rules out an all-zero state, from which the generator would only return zeros.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    // k must be from 1 to 63, because shifting a 64-bit value by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
// Seeds at program start, so runs repeat the same sequence unless InitState is called with another
// seed.
struct Seeder {
    Seeder() { Random::InitState(20001); }
} seeder;
}  // namespace

void Random::InitState(std::uint64_t seed) {
    for (auto& s : state) s = SplitMix(seed);
}

std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly. The largest result is (2^24 - 1) / 2^24, so rounding cannot
    // reach 1.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since the span from -2000000000 to 2000000000 does not fit an int. For
    // Range(3, 7) the span is 4, and a draw of 10 gives 3 + 10 % 4 = 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(max) - min);
    return static_cast<int>(min + static_cast<long long>(Next() % span));
}

float Random::Range(float min, float max) {
    // Dividing by 2^24 - 1 lets u reach exactly 1, which makes max a possible result.
    const float u = static_cast<float>(Next() >> 40) / static_cast<float>((1ULL << 24) - 1);
    return min + (max - min) * u;
}

}  // namespace gd
