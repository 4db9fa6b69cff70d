// Small seeded balance runs with the game's own battle code on the test host: the same seed gives
// the same results, the duel is tapped at the asked rate, and the shipped tables keep to their
// aims (loosely: a few battles per level).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRandom.h"
#include "support/EngineFixture.h"
#include "tools/balance/BalanceSimulator.h"

namespace {

// Runs seeded battles through the simulator on the fixture's host and checks the totals that come
// back for each level. The tables are loaded anew for each test, and a failed load does not stop
// the test by itself, which is why the tests assert loaded first. Run builds a new simulator for
// each call, and Fingerprint turns its results into text so that two runs can be compared in one
// check.
class SimulatorTest : public gdtest::GameTest {
  protected:
    SimulatorTest() {
        std::string error;
        loaded = tables.Load(error);
        EXPECT_TRUE(loaded) << error;
    }
    // The random source is global, so it is put back here; otherwise whatever this test left in it
    // would carry over into the next test of the process.
    ~SimulatorTest() override { LW::BattleRandom::Reset(); }

    // Ordinal 40 becomes key 20040, the same level number that BattleSeed is given below.
    const LW::monsterData& Level(int ordinal) { return tables.monsters[20000 + ordinal]; }

    std::vector<balance::LevelResult> Run(balance::SimOptions options,
                                          const std::vector<int>& ordinals) {
        balance::BalanceSimulator simulator(tables, options, host);
        std::vector<balance::LevelResult> out;
        for (int o : ordinals) out.push_back(simulator.RunLevel(Level(o)));
        return out;
    }

    // to_string prints six decimals, so times that differ by less than about a millionth of a
    // second can look equal. Timeouts are not part of the text.
    static std::string Fingerprint(const std::vector<balance::LevelResult>& levels) {
        std::string s;
        for (auto& l : levels)
            s += std::to_string(l.levelNumber) + ":" + std::to_string(l.wins) + "/" +
                 std::to_string(l.battles) + " " + std::to_string(l.meanSeconds) + " " +
                 std::to_string(l.minSeconds) + " " + std::to_string(l.maxSeconds) + " " +
                 std::to_string(l.duels) + "/" + std::to_string(l.duelHits) + "\n";
        return s;
    }

    balance::BalanceTables tables;
    bool loaded = false;
};

TEST_F(SimulatorTest, TheSameSeedGivesTheSameResultsAndAnotherSeedOthers) {
    ASSERT_TRUE(loaded);
    balance::SimOptions options;
    options.battles = 3;
    options.seed = 11;
    const std::vector<int> levels = {1, 20, 40};
    const std::string first = Fingerprint(Run(options, levels));
    const std::string again = Fingerprint(Run(options, levels));
    EXPECT_EQ(first, again);
    options.seed = 12;
    // Nine battles with their times make an accidental match of two seeds very unlikely.
    EXPECT_NE(Fingerprint(Run(options, levels)), first);

    // A battle is its own seed's: fought alone, after other battles on the same host, it ends
    // as it did as the first battle of its level's run.
    options.battles = 1;
    // The seed is still 12 here, which is why BattleSeed below gets 12. With a single battle the
    // mean is that battle's own length and wins is 0 or 1, so both can be compared with one
    // BattleResult.
    const balance::LevelResult one = Run(options, {40})[0];
    balance::BalanceSimulator simulator(tables, options, host);
    simulator.RunLevel(Level(1));
    // Takes the player's stats from the earlier result, so that both battles are fought with the
    // same fighter.
    const balance::BattleResult alone =
        simulator.Fight(one.player, Level(40), balance::BalanceSimulator::BattleSeed(12, 20040, 0));
    EXPECT_DOUBLE_EQ(alone.seconds, one.meanSeconds);
    EXPECT_EQ(alone.won, one.wins == 1);
    EXPECT_EQ(alone.duels, one.duels);
}

TEST_F(SimulatorTest, TheDuelIsTappedInsideTheWindowAtTheAskedRate) {
    ASSERT_TRUE(loaded);
    struct Case {
        double duelHit;
    };
    // Only the two ends of the rate are tried, because there the number of hits is known exactly
    // whatever the seed: all duels or none.
    for (const Case c : {Case{1.0}, Case{0.0}}) {
        balance::SimOptions options;
        options.battles = 4;
        options.duelHit = c.duelHit;
        const balance::LevelResult level = Run(options, {30})[0];
        // Without a duel, 0 hits of 0 duels would satisfy the check below in both cases.
        ASSERT_GT(level.duels, 0) << "the final blow comes through the duel";
        EXPECT_EQ(level.duelHits, c.duelHit == 1.0 ? level.duels : 0) << c.duelHit;
        EXPECT_EQ(level.timeouts, 0) << "a missed duel goes on with an ordinary attack";
        EXPECT_EQ(level.battles, 4);
    }
}

TEST_F(SimulatorTest, TheShippedTablesKeepRoughlyToTheirAims) {
    ASSERT_TRUE(loaded);
    balance::SimOptions options;
    options.battles = 8;
    options.seed = 3;
    balance::BalanceSimulator simulator(tables, options, host);
    const std::vector<balance::LevelResult> levels = simulator.Run();
    // Also protects the division further down: with no levels hardBattles would stay 0.
    ASSERT_EQ(levels.size(), 40u);
    int hardWins = 0, hardBattles = 0;
    for (const balance::LevelResult& l : levels) {
        EXPECT_EQ(l.timeouts, 0) << "level " << l.ordinal();
        EXPECT_GE(l.meanSeconds, 12) << "level " << l.ordinal();
        EXPECT_LE(l.meanSeconds, 70) << "level " << l.ordinal();
        if (l.ordinal() <= 5) {
            // With 8 battles the rate moves in steps of 0.125, so this asks for at least 6 wins.
            EXPECT_GE(l.winRate(), 0.75) << "level " << l.ordinal();
        }
        // The hard levels are judged together, since 8 battles say little about one level. 14
        // levels give 112 battles, so the limits below allow from 34 to 95 wins.
        if (l.ordinal() >= 27) {
            hardWins += l.wins;
            hardBattles += l.battles;
        }
    }
    // The cast keeps this from being an integer division, which would give 0 for any rate below 1.
    const double hardRate = static_cast<double>(hardWins) / hardBattles;
    EXPECT_GE(hardRate, 0.3) << "levels 27-40 are a challenge, not a wall";
    EXPECT_LE(hardRate, 0.85) << "levels 27-40 are a challenge";
}

}  // namespace
