/*
 * Answers feature questions from a section that may be null, without changing it.
 */
#include "services/FeaRules.h"

#include <algorithm>

namespace LW {

bool FeaRules::SkipsInteraction(const Fea* fea, int levelNumber) {
    if (!fea || !fea->interactionLoca) return false;
    const auto& list = *fea->interactionLoca;
    return std::find(list.begin(), list.end(), LevelOrdinal(levelNumber)) != list.end();
}

// With reviewLevel 4, level 20005 has ordinal 5 and asks; 20004 does not.
bool FeaRules::AsksReview(const Fea* fea, int levelNumber) {
    // reviewLevel + 1 computed in 64 bits: a reviewLevel of INT_MAX must not overflow.
    return fea && static_cast<long long>(LevelOrdinal(levelNumber)) ==
                      static_cast<long long>(fea->reviewLevel) + 1;
}

bool FeaRules::PromotionOn(const Fea* fea) {
    return fea && fea->homeInteractionSwitch == 1;
}

// AdCloseProb 30 gives true from draw 31 up; 30 still gives false.
bool FeaRules::CloseOnly(const Fea* fea, int draw) {
    return !fea || fea->AdCloseProb < draw;
}

}  // namespace LW
