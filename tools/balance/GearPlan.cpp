/*
 * Picks the strongest unlocked piece for each body part and adds the bonuses to the player's base
 * attributes. BestGear walks the board once, keeping one candidate per part, then sums the winners
 * into a Loadout that PlayerAt combines with the base row.
 */
#include "tools/balance/GearPlan.h"

#include "data/DataConfig.h"

namespace balance {

namespace {
int Sum(const LW::resData& r) {
    return r.c_atk + r.c_def + r.c_dex + r.c_hp;
}
}  // namespace

Loadout BestGear(const BalanceTables& tables, int levelNumber, bool advertGear) {
    std::map<std::string, const LW::resData*> best;
    for (const LW::front_pageData& cell : tables.board) {
        if (cell.level_id > levelNumber) continue;
        if (cell.times > 0 && !advertGear) continue;
        // A cell without a gear row is the content checker's to report; it cannot be worn.
        const LW::resData* piece = tables.gear.Find(cell.res_id);
        if (!piece) continue;
        // emplace leaves an existing entry alone, so the first piece of a part goes in and later
        // ones must beat it. Sums of 12, 15 and 15 end with the second piece.
        auto [it, added] = best.emplace(piece->spine_act, piece);
        if (!added && Sum(*piece) > Sum(*it->second)) it->second = piece;
    }
    Loadout out;
    for (const auto& [part, piece] : best) {
        out.pieces[part] = piece->res_id;
        out.totals.Hp += static_cast<float>(piece->c_hp);
        out.totals.Dex += static_cast<float>(piece->c_dex);
        out.totals.Atk += static_cast<float>(piece->c_atk);
        out.totals.Def += static_cast<float>(piece->c_def);
    }
    return out;
}

LW::FighterStats PlayerAt(const BalanceTables& tables, const Loadout& loadout) {
    const LW::initialData* base = tables.initial.Find(LW::DataConfig::Game_Player_ID);
    // Without a base row the bonuses alone are returned.
    return base ? LW::FighterStats::FromInitial(*base, loadout.totals) : loadout.totals;
}

}  // namespace balance
