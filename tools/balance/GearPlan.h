#pragma once
// The gear a player has at a level: per part, the piece of the board unlocked by that level
// (its row's level number at most the level's) with the highest sum of the four bonuses. Pieces
// that owe rewarded adverts count only when asked for. A tie keeps the piece earlier on the board.
#include <map>
#include <string>

#include "battle/FighterStats.h"
#include "tools/balance/BalanceTables.h"

namespace balance {

struct Loadout {
    // Part name -> resource id.
    std::map<std::string, int> pieces;
    // The summed bonuses of the pieces.
    LW::FighterStats totals;
};

Loadout BestGear(const BalanceTables& tables, int levelNumber, bool advertGear);

// The player's fighter at that level: the base row plus the loadout's totals.
LW::FighterStats PlayerAt(const BalanceTables& tables, const Loadout& loadout);

}  // namespace balance
