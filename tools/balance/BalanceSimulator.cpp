/*
 * Plays whole battles with the game's own fighters by stepping the host until one of them dies or
 * the time limit passes. Run goes through the monster table, RunLevel works out the player's gear
 * and attributes once and adds up the results of many battles, and Fight builds, plays and clears
 * away a single one. Battles share the host, its scene and the global random source, so they must
 * run one after another, and each one reseeds that source and destroys its objects before the next
 * begins.
 */
#include "tools/balance/BalanceSimulator.h"

#include <algorithm>
#include <chrono>

#include "battle/BattleFighters.h"
#include "battle/BattleRandom.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Slider.h"
#include "tools/balance/DuelTapper.h"

namespace balance {

namespace {

constexpr const char* kFighterSpine = "side_spine_moster_1";
constexpr const char* kStartAnimation =
    "Bundle/Spine/start_countdown/start_countdown_SkeletonData.asset";
// The battle screen's duel widget.
constexpr float kMinScope = 0.2f;
constexpr float kMaxScope = 0.35f;
// When the start animation cannot be read: its length in the shipped art.
constexpr double kStartFallback = 3.41;

// The SplitMix64 step: an addition followed by shifts and multiplications, relying on unsigned
// arithmetic wrapping at 64 bits. Each stage can be inverted, so different inputs give different
// outputs, and neighbouring seeds end up far apart.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The tapper's own stream: [0, 1) from 53 bits, the same on every platform.
struct TapDraws {
    std::uint64_t state;
    double operator()() {
        state = SplitMix(state);
        // Dropping 11 bits leaves 53, the precision of a double, so the largest result is 1 -
        // 2^-53 and never rounds up to 1.
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    }
};

// The duel widget as the battle screen has it: a hidden object with the bar and the highlight.
LW::VsBattle* MakeDuel() {
    gd::GameObject* go = gd::GameObject::Create("VsBattle");
    // Hidden before the components go on, because DuelTapper counts a showing in each OnEnable and
    // set-up must not count as one.
    go->SetActive(false);
    gd::GameObject* bar = gd::GameObject::Create("Bar", go->transform());
    auto* slider = bar->AddComponent<gd::Slider>();
    auto* duel = go->AddComponent<LW::VsBattle>();
    duel->slider = slider;
    duel->MinScope = kMinScope;
    duel->MaxScope = kMaxScope;
    return duel;
}

double Now() {
    // The tool's own throughput figure; the battles themselves read only the virtual clock.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

BalanceSimulator::BalanceSimulator(const BalanceTables& tables, SimOptions options, gd::Host& host)
    : tables_(tables), options_(options), host_(host) {
    const std::string spine = kFighterSpine;
    fighterSkeleton_ =
        gd::SkeletonDataAsset::Load("Bundle/Spine/" + spine + "/" + spine + "_SkeletonData.asset");
    // The fallback stays in place if the asset is not valid or holds no animation called "play".
    startSeconds_ = kStartFallback;
    auto start = gd::SkeletonDataAsset::Load(kStartAnimation);
    if (start->valid())
        if (const gd::Animation* play = start->GetSkeletonData()->FindAnimation("play"))
            startSeconds_ = play->duration();
}

BalanceSimulator::~BalanceSimulator() = default;

// Mixing between the steps keeps level and index from cancelling out. A plain XOR of the two would
// give level 1, battle 2 and level 2, battle 1 the same value, 3.
std::uint64_t BalanceSimulator::BattleSeed(std::uint64_t seed, int levelNumber, int index) {
    return SplitMix(SplitMix(SplitMix(seed) ^ static_cast<std::uint64_t>(levelNumber)) ^
                    static_cast<std::uint64_t>(index));
}

BattleResult BalanceSimulator::Fight(const LW::FighterStats& player, const LW::monsterData& monster,
                                     std::uint64_t seed) {
    const double wallStart = Now();
    // Done before the duel and fighters are created, so that any draw made while setting them up
    // already comes from this battle's seed.
    LW::BattleRandom::Reset();
    gd::Random::InitState(seed);

    // The monster's pieces only dress it: the fight reads its row's four attributes.
    LW::monsterData row = monster;
    row.res_id_head = row.res_id_hand = row.res_id_leg = row.res_id_body = 0;

    LW::VsBattle* duel = MakeDuel();
    auto* tapper = duel->gameObject()->AddComponent<DuelTapper>();
    tapper->duel = duel;
    tapper->hitRate = options_.duelHit;
    // Scrambling the seed gives the tapper a starting state different from the one passed to the
    // game's random source.
    tapper->draw = TapDraws{SplitMix(seed ^ 0x7A9u)};

    LW::BattleFighters::Options fighterOptions;
    fighterOptions.playerStats = player;
    fighterOptions.monsterRow = row;
    fighterOptions.duel = duel;
    fighterOptions.playerSkeletonData = fighterSkeleton_;
    fighterOptions.monsterSkeletonData = fighterSkeleton_;
    LW::BattleFighters fighters = LW::BattleFighters::Create(nullptr, fighterOptions);
    LW::Player* p = fighters.player.get();
    LW::Monster* m = fighters.monster.get();
    // Only the animations' timing and completions matter to the fight, not the pose.
    for (LW::Actor* a : {static_cast<LW::Actor*>(p), static_cast<LW::Actor*>(m)})
        if (gd::SkeletonAnimation* skeleton = a->Skeleton()) skeleton->updatePose(false);

    BattleResult result;
    bool over = false;
    double deathTime = 0;
    // Only the first death sets the time, even if the other fighter dies later in the same step.
    // The callback refers to local variables, which holds because the fighters are destroyed
    // before Fight returns.
    auto onDead = [&](LW::Actor*) {
        if (over) return;
        over = true;
        deathTime = gd::Time::time();
    };
    p->DeadAction(onDead);
    m->DeadAction(onDead);

    // The battle screen's course once its story is over: both taunt while the start animation
    // plays, and its end asks the player's fighter to attack.
    const double start = gd::Time::time();
    p->ChangeTauntState();
    m->ChangeTauntState();
    bool asked = false;
    while (!over) {
        const double elapsed = gd::Time::time() - start;
        // Checked before each step. Leaving the loop here keeps `over` false, so the battle cannot
        // count as won, and its length is the time reached, slightly above the limit.
        if (elapsed > options_.timeLimit) {
            result.timedOut = true;
            break;
        }
        // The tolerance keeps a rounding error in the summed frame times from delaying the request
        // by a whole frame, and `asked` makes sure it is made just once.
        if (!asked && elapsed >= startSeconds_ - 1e-9) {
            p->IsAttack = true;
            asked = true;
        }
        host_.Step();
    }
    // The callback does not record who died, so the winner is read from the monster's remaining
    // hit points. If both are down, it counts as a win.
    result.won = over && m->Hp() <= 0;
    result.seconds = (over ? deathTime : gd::Time::time()) - start;
    // The counters must be read before the tapper is destroyed together with the duel's object.
    result.duels = tapper->showings;
    result.duelHits = tapper->hits;

    gd::Object::Destroy(p->gameObject());
    gd::Object::Destroy(m->gameObject());
    gd::Object::Destroy(duel->gameObject());
    host_.Step();  // the deferred destruction
    ++battlesFought_;
    // Covers set-up and destruction as well as the fight itself.
    wallSeconds_ += Now() - wallStart;
    return result;
}

LevelResult BalanceSimulator::RunLevel(const LW::monsterData& monster) {
    LevelResult out;
    out.levelNumber = monster.level_id;
    out.gear = BestGear(tables_, monster.level_id, options_.advertGear);
    out.player = PlayerAt(tables_, out.gear);
    out.monster = LW::FighterStats::FromMonster(monster);
    double total = 0, winTotal = 0;
    for (int i = 0; i < options_.battles; ++i) {
        // The seed depends on the level and the index alone, so raising the number of battles
        // keeps the earlier ones unchanged.
        const BattleResult r =
            Fight(out.player, monster, BattleSeed(options_.seed, monster.level_id, i));
        ++out.battles;
        out.wins += r.won;
        out.timeouts += r.timedOut;
        out.duels += r.duels;
        out.duelHits += r.duelHits;
        // Timed-out battles count here with their full length, so a few of them raise the mean
        // clearly: nine battles of 30 s and one of 600 s average 87 s.
        total += r.seconds;
        if (r.won) winTotal += r.seconds;
        // minSeconds starts at 0, so the first battle has to set it or the minimum would remain 0.
        // Lengths of 30, 25 and 41 give 30, then 25, then 25.
        out.minSeconds = i == 0 ? r.seconds : std::min(out.minSeconds, r.seconds);
        out.maxSeconds = std::max(out.maxSeconds, r.seconds);
    }
    if (out.battles) out.meanSeconds = total / out.battles;
    if (out.wins) out.meanWinSeconds = winTotal / out.wins;
    return out;
}

std::vector<LevelResult> BalanceSimulator::Run() {
    std::vector<LevelResult> out;
    for (const LW::monsterData& monster : tables_.monsters) out.push_back(RunLevel(monster));
    return out;
}

}  // namespace balance
