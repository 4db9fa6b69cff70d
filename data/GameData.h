#pragma once
// The player's progress: the one record that is saved.
#include <cstdint>
#include <vector>

namespace LW {

struct GameData {
    // 1 once the first-run guide is finished; nothing is written to disk before that.
    int32_t NoviceGuide = 0;
    int32_t Gold = 0;
    // Current level number (20001 is the first level).
    int32_t Level = 0;
    // Per board cell, in board order: rewarded adverts watched for the cell's piece.
    std::vector<int32_t> AdCount;
    // Per board cell: 1 while the cell shows its "new" badge.
    std::vector<int32_t> newEquipCount;

    bool operator==(const GameData&) const = default;
};

}  // namespace LW
