// The gear a player is given at a level: per part the unlocked piece with the highest sum of
// bonuses, advert pieces only when asked for.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tools/balance/GearPlan.h"

namespace {

const char* kHeader = "h\nh\nh\n";

balance::BalanceTables Tables() {
    balance::BalanceTables t;
    std::string error;
    const std::string monsters = std::string(kHeader) + "20001,0,0,0,0,0,10,1,40,50\n";
    // Board order matters for ties: 3 (sum 10) comes before 4 (sum 10).
    const std::string board = std::string(kHeader) +
                              "1,20001,0\n"    // head, sum 5
                              "2,20002,0\n"    // head, sum 20
                              "3,20001,0\n"    // arm, sum 10
                              "4,20001,0\n"    // arm, sum 10 (tie: 3 stays)
                              "5,20002,2\n"    // head, sum 100, owes adverts
                              "6,20003,0\n"    // leg, sum 7, unlocked at level 3
                              "99,20001,0\n";  // no gear row: never worn
    const std::string gear = std::string(kHeader) +
                             "1,f,s,head,i,1,1,1,2\n"
                             "2,f,s,head,i,5,5,5,5\n"
                             "3,f,s,arm,i,10,0,0,0\n"
                             "4,f,s,arm,i,0,0,0,10\n"
                             "5,f,s,head,i,0,0,0,100\n"
                             "6,f,s,leg,i,0,0,7,0\n";
    const std::string initial = std::string(kHeader) + "30001,20,5,60,200\n";
    EXPECT_TRUE(t.Parse(monsters, board, gear, initial, error)) << error;
    return t;
}

TEST(GearPlanTest, BestUnlockedPiecePerPart) {
    const balance::BalanceTables tables = Tables();
    struct Case {
        int level;
        bool adverts;
        std::map<std::string, int> pieces;
    };
    const Case cases[] = {
        {20001, true, {{"head", 1}, {"arm", 3}}},
        {20002, false, {{"head", 2}, {"arm", 3}}},
        {20002, true, {{"head", 5}, {"arm", 3}}},
        {20003, false, {{"head", 2}, {"arm", 3}, {"leg", 6}}},
        {20000, true, {}},
    };
    for (const Case& c : cases) {
        const balance::Loadout gear = balance::BestGear(tables, c.level, c.adverts);
        EXPECT_EQ(gear.pieces, c.pieces) << "level " << c.level << " adverts " << c.adverts;
    }
}

TEST(GearPlanTest, ThePlayerIsTheBaseRowPlusTheSummedBonuses) {
    const balance::BalanceTables tables = Tables();
    const balance::Loadout gear = balance::BestGear(tables, 20003, false);  // pieces 2, 3, 6
    EXPECT_FLOAT_EQ(gear.totals.Atk, 15);
    EXPECT_FLOAT_EQ(gear.totals.Dex, 12);
    const LW::FighterStats player = balance::PlayerAt(tables, gear);
    EXPECT_FLOAT_EQ(player.Hp, 205);
    EXPECT_FLOAT_EQ(player.Dex, 72);
    EXPECT_FLOAT_EQ(player.Atk, 35);
    EXPECT_FLOAT_EQ(player.Def, 10);
}

TEST(GearPlanTest, TablesWithoutMonstersOrThePlayersRowAreRefused) {
    balance::BalanceTables t;
    std::string error;
    const std::string h = kHeader;
    EXPECT_FALSE(t.Parse(h, h, h, h + "30001,1,1,1,1\n", error));
    EXPECT_NE(error.find("Data/monster"), std::string::npos) << error;
    EXPECT_FALSE(t.Parse(h + "20001,0,0,0,0,0,1,1,1,1\n", h, h, h + "30002,1,1,1,1\n", error));
    EXPECT_NE(error.find("30001"), std::string::npos) << error;
}

}  // namespace
