/*
 * Takes each draw from the replacement function if one is set, otherwise from gd::Random with the
 * same bounds.
 */
#include "battle/BattleRandom.h"

#include "platform/engine/Random.h"

namespace LW {

int BattleRandom::Range(int min, int max) {
    return intDraw ? intDraw(min, max) : gd::Random::Range(min, max);
}

float BattleRandom::Range(float min, float max) {
    return floatDraw ? floatDraw(min, max) : gd::Random::Range(min, max);
}

}  // namespace LW
