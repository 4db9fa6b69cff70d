#pragma once
// A fighter's four attributes, for a battle whose fighters do not read the game's data (a
// headless run built from table rows, a balance simulation).
#include "data/initialData.h"
#include "data/monsterData.h"

namespace LW {

struct FighterStats {
    float Hp = 0, Dex = 0, Atk = 0, Def = 0;

    // A base row plus the totals of the worn gear.
    static FighterStats FromInitial(const initialData& row) {
        return FromInitial(row, FighterStats{});
    }
    static FighterStats FromInitial(const initialData& row, const FighterStats& gear) {
        return {static_cast<float>(row.d_hp) + gear.Hp, static_cast<float>(row.d_dex) + gear.Dex,
                static_cast<float>(row.d_atk) + gear.Atk, static_cast<float>(row.d_def) + gear.Def};
    }
    static FighterStats FromMonster(const monsterData& row) {
        return {static_cast<float>(row.m_hp), static_cast<float>(row.m_dex),
                static_cast<float>(row.m_atk), static_cast<float>(row.m_def)};
    }
};

}  // namespace LW
