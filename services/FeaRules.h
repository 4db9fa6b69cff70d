#pragma once
// What the feature switches mean for a level number, in one place for every consumer. A level
// number is 20000 + the level ordinal; the switches speak in ordinals. An absent section or list
// switches nothing on.
#include "services/RootObject.h"

namespace LW {

class FeaRules {
  public:
    static int LevelOrdinal(int levelNumber) { return levelNumber % 20000; }

    // The interstitial is skipped at this level.
    static bool SkipsInteraction(const Fea* fea, int levelNumber);
    // The store review is asked for at this level.
    static bool AsksReview(const Fea* fea, int levelNumber);
    // The app-open promotion panel is switched on.
    static bool PromotionOn(const Fea* fea);
    // The promotion panel's close button just closes for this draw (0..100 inclusive).
    static bool CloseOnly(const Fea* fea, int draw);
};

}  // namespace LW
