#pragma once
// Fights many battles per level with the game's own fighters, states and duel widget on the
// virtual clock, without a panel, a renderer, sound or haptics. A battle runs as the battle
// screen runs it: both fighters taunt, the start animation plays, the player's fighter is asked
// to attack, and the duel is tapped by a DuelTapper. It ends at the first DeadAction.
//
// Every battle is seeded on its own from (seed, level, battle index), so one battle of a run can
// be replayed alone and a level's results do not depend on the other levels or on --battles.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/FighterStats.h"
#include "data/monsterData.h"
#include "tools/balance/BalanceTables.h"
#include "tools/balance/GearPlan.h"

namespace gd {
class Host;
class SkeletonDataAsset;
}  // namespace gd

namespace balance {

struct SimOptions {
    int battles = 200;       // per level
    std::uint64_t seed = 1;  // the run's seed
    double duelHit = 0.75;   // chance that a duel tap lands inside the window
    bool advertGear = true;  // whether pieces that owe rewarded adverts are worn
    // A battle still running after this much game time counts as lost (and as timed out).
    double timeLimit = 600;
};

struct BattleResult {
    bool won = false;
    bool timedOut = false;
    double seconds = 0;  // from the taunt to the first DeadAction
    int duels = 0;       // showings of the duel widget
    int duelHits = 0;    // taps inside the window
};

struct LevelResult {
    int levelNumber = 0;  // 20001...
    Loadout gear;
    LW::FighterStats player, monster;
    int battles = 0, wins = 0, timeouts = 0;
    double meanSeconds = 0, minSeconds = 0, maxSeconds = 0;
    double meanWinSeconds = 0;  // 0 without a win
    int duels = 0, duelHits = 0;

    int ordinal() const { return levelNumber % 20000; }
    double winRate() const { return battles ? static_cast<double>(wins) / battles : 0; }
};

class BalanceSimulator {
  public:
    // The host must run on the virtual clock; the simulator adds and removes its own objects in
    // the active scene. The side-view base skeleton and the start animation are read once here.
    BalanceSimulator(const BalanceTables& tables, SimOptions options, gd::Host& host);
    ~BalanceSimulator();

    // Every level of the monster table, in table order.
    std::vector<LevelResult> Run();
    LevelResult RunLevel(const LW::monsterData& monster);
    // One battle; `seed` seeds the game's random source and the tapper.
    BattleResult Fight(const LW::FighterStats& player, const LW::monsterData& monster,
                       std::uint64_t seed);

    // Seconds from the taunt to the player's first attack request (the start animation).
    double startSeconds() const { return startSeconds_; }
    // Battles fought so far, and the wall-clock seconds they took.
    long long battlesFought() const { return battlesFought_; }
    double wallSeconds() const { return wallSeconds_; }
    // The seed of battle `index` of level `levelNumber` in a run seeded `seed`.
    static std::uint64_t BattleSeed(std::uint64_t seed, int levelNumber, int index);

  private:
    const BalanceTables& tables_;
    SimOptions options_;
    gd::Host& host_;
    std::shared_ptr<gd::SkeletonDataAsset> fighterSkeleton_;
    double startSeconds_ = 0;
    long long battlesFought_ = 0;
    double wallSeconds_ = 0;
};

}  // namespace balance
