#pragma once
// What a balance run writes: one CSV row per level, a chart of win rate and battle length per
// level (SVG, with the target bands drawn in), the summary printed at the end, and the targets
// the levels miss.
#include <string>
#include <vector>

#include "tools/balance/BalanceSimulator.h"

namespace balance {

// The aims the tables are tuned to.
struct Targets {
    int easyLast = 5;           // levels 1..easyLast
    double easyWinRate = 0.90;  // won at least this often
    int hardFirst = 27;         // levels hardFirst..last
    double hardLow = 0.40, hardHigh = 0.75;
    double neighbourStep = 0.20;         // largest change of win rate from one level to the next
    double shortest = 15, longest = 60;  // mean battle length, game seconds
};

std::string Csv(const std::vector<LevelResult>& levels);
std::string Svg(const std::vector<LevelResult>& levels, const Targets& targets = {});
// One line per target that a level misses; empty when every one is met.
std::vector<std::string> Misses(const std::vector<LevelResult>& levels,
                                const Targets& targets = {});

}  // namespace balance
