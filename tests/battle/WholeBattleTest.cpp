// Battles between fighters that take their attributes and gear from the shipped tables, with no
// panel: just the fighters on the virtual clock, as a balance run has them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <map>

#include "BattleFixture.h"
#include "data/DataComponent.h"
#include "data/DataConfig.h"
#include "equipment/CosPlayComponent.h"
#include "platform/device/Device.h"
#include "platform/engine/Random.h"
#include "platform/skeleton/Skeleton.h"
#include "support/TempDir.h"

namespace {

using battletest::BattleTest;
using LW::FsmState;

class WholeBattleTest : public BattleTest {
  protected:
    WholeBattleTest() {
        LW::BattleRandom::Reset();  // the seeded source, as a real battle draws
        previousDataDir = gd::Device::persistentDataPath();
        gd::Device::persistentDataPath(dataDir.string());
        data = LW::GameComponent::AddComponent<LW::DataComponent>();
        LW::DataConfig::Hp = LW::DataConfig::Dex = LW::DataConfig::Atk = LW::DataConfig::Def = 0;
    }
    ~WholeBattleTest() override {
        LW::DataConfig::Hp = LW::DataConfig::Dex = LW::DataConfig::Atk = LW::DataConfig::Def = 0;
        gd::Device::persistentDataPath(previousDataDir);
    }

    // The screen's course: both taunt, then the player's fighter is asked to attack; runs until
    // a fighter dies (and 3 s more). Returns the callbacks in order.
    std::vector<std::string> RunBattle() {
        LW::BattleFighters::Options options;
        options.playerSkeletonData = options.monsterSkeletonData = shared;
        auto fighters = LW::BattleFighters::Create(nullptr, options);
        player = fighters.player.get();
        monster = fighters.monster.get();
        timeline = gd::GameObject::Create("timeline")->AddComponent<battletest::Timeline>();
        timeline->fighters = {player, monster};
        std::vector<std::string> calls;
        for (LW::Actor* a : {static_cast<LW::Actor*>(player), static_cast<LW::Actor*>(monster)}) {
            const std::string who = a->gameObject()->name();
            a->DeadAction([&calls, who](LW::Actor*) { calls.push_back(who + " dead"); });
            a->HurtAction([&calls, who](float hp, float max) {
                calls.push_back(who + " hurt " + std::to_string(hp) + "/" + std::to_string(max));
            });
        }
        player->ChangeTauntState();
        monster->ChangeTauntState();
        EXPECT_TRUE(
            Until([&] { return In(player, FsmState::Stand) && In(monster, FsmState::Stand); }, 3));
        player->IsAttack = true;
        const bool ended = Until([&] { return player->Hp() <= 0 || monster->Hp() <= 0; }, 300);
        EXPECT_TRUE(ended) << "a fighter died within 5 minutes";
        Advance(3);
        return calls;
    }

    // The data folder does not exist until the game makes it.
    gdtest::TempDir temp_{"gd-battle"};
    std::filesystem::path dataDir = temp_ / "data";
    std::string previousDataDir;
    std::shared_ptr<gd::SkeletonDataAsset> shared;
    LW::DataComponent* data = nullptr;
};

TEST_F(WholeBattleTest, TheFirstLevelRunsToADeathWithDeadActionBeforeTheLastHurtAction) {
    const auto calls = RunBattle();
    // Base row 30001 (Hp 200, Dex 60, Atk 20, Def 5) against level 20001 (Hp 126, Dex 40, Atk 25,
    // Def 3).
    EXPECT_FLOAT_EQ(player->MaxHp(), 200);
    EXPECT_FLOAT_EQ(monster->MaxHp(), 126);
    EXPECT_TRUE(Logged("玩家信息---> HP：200 Dex：60 Atk：20 Def：5"));
    EXPECT_TRUE(Logged("怪物信息---> HP：126 Dex：40 Atk：25 Def：3"));
    EXPECT_EQ(monster->equipID, std::vector<int>{1005});
    EXPECT_TRUE(monster->pairs.count("head")) << "the monster wears its row's helmet";

    LW::Actor* dead = player->Hp() <= 0 ? static_cast<LW::Actor*>(player) : monster;
    LW::Actor* winner = dead == player ? static_cast<LW::Actor*>(monster) : player;
    const std::string who = dead->gameObject()->name();
    EXPECT_EQ(dead->Hp(), 0.0f);
    EXPECT_TRUE(In(dead, FsmState::Death));
    EXPECT_TRUE(In(winner, FsmState::Victory) || In(winner, FsmState::Attack));
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], who + " dead");
    EXPECT_EQ(calls.back(),
              who + " hurt " + std::to_string(0.0f) + "/" + std::to_string(dead->MaxHp()));
    EXPECT_EQ(LogCount("某一方死亡，游戏结束!"), 1);
    EXPECT_GT(calls.size(), 4u) << "blows were exchanged both ways";
}

TEST_F(WholeBattleTest, TheSameSeedFightsTheSameBattle) {
    gd::Random::InitState(7);
    RunBattle();
    // The second battle reads no skeleton file: it shares the first one's data, as a run of many
    // battles does.
    shared = player->Skeleton()->skeletonDataAsset();
    ASSERT_TRUE(shared);
    const auto first = timeline->moments;
    ASSERT_FALSE(first.empty());
    EndFight();

    gd::Random::InitState(7);
    RunBattle();
    EXPECT_EQ(player->Skeleton()->skeletonDataAsset(), shared);
    EXPECT_EQ(monster->Skeleton()->skeletonDataAsset(), shared);
    const auto& second = timeline->moments;
    ASSERT_EQ(second.size(), first.size());
    const double offset = second[0].time - first[0].time;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].who + " " + second[i].what, first[i].who + " " + first[i].what) << i;
        EXPECT_NEAR(second[i].time - offset, first[i].time, 1e-6) << i;
    }
}

TEST_F(WholeBattleTest, ThePlayerReadsItsAttributesOnceAndWearsTheGearGivenByTheScreen) {
    // Dressed by the game's costume component, as in the game.
    auto* cosPlay = LW::GameComponent::AddComponent<LW::CosPlayComponent>();
    LW::DataConfig::Atk = 12;  // the worn gear's totals
    LW::DataConfig::Hp = 30;
    auto fighters = LW::BattleFighters::Create(nullptr, {});
    player = fighters.player.get();
    monster = fighters.monster.get();
    EXPECT_FLOAT_EQ(player->Atk(), 32);
    EXPECT_FLOAT_EQ(player->MaxHp(), 230);
    LW::DataConfig::Atk = 99;
    Frames(2);
    EXPECT_FLOAT_EQ(player->Atk(), 32) << "gear changed during the battle does not count";

    std::map<std::string, int> worn{{"arm", 1006}, {"head", 1005}};
    player->UpdateSkin(worn);
    player->UpdateSkin(worn);
    EXPECT_EQ(player->equipID(), (std::vector<int>{1006, 1005}))
        << "replaced, not appended to, in the map's order";
    ASSERT_TRUE(player->sk);
    auto attachment =
        player->sk->skin().GetAttachment("upper_arm_front_gear", "upper_arm_front_gear");
    ASSERT_TRUE(attachment);
    EXPECT_NE(attachment->image.find("side_glove_oven"), std::string::npos) << attachment->image;
    EXPECT_TRUE(cosPlay->sleepSpine[1006].count("side_glove_oven"))
        << "cached under the piece's id";

    // Gear missing from the table is named and skipped; the rest is worn.
    player->UpdateSkin(std::map<std::string, int>{{"arm", 1006}, {"leg", 999999}});
    EXPECT_TRUE(Logged("gear 999999 is not in the table Data/res"));
    EXPECT_EQ(player->pairs.size(), 1u);

    player->gameObject()->SetActive(false);
    EXPECT_TRUE(Logged("重置皮肤"));
    EXPECT_FALSE(player->sk->skin().GetAttachment("upper_arm_front_gear", "upper_arm_front_gear") &&
                 player->sk->skin()
                         .GetAttachment("upper_arm_front_gear", "upper_arm_front_gear")
                         ->image.find("side_glove_oven") != std::string::npos)
        << "back to the base look";
}

// Fighters whose base skeleton cannot be loaded: nothing of them is shown, but the exchange that
// their animations' ends drive is fought to a death all the same.
class SkeletonlessBattleTest : public BattleTest {};

TEST_F(SkeletonlessBattleTest, FightersWithoutASkeletonFightToADeath) {
    playerSpine = "no_such_fighter";
    monsterSpine = "no_such_monster";
    Fight({200, 60, 20, 5}, Row(60, 40, 28, 3));
    ASSERT_EQ(player->Skeleton()->state(), nullptr);
    std::vector<std::string> calls;
    monster->DeadAction([&](LW::Actor*) { calls.push_back("Monster dead"); });
    player->DeadAction([&](LW::Actor*) { calls.push_back("Player dead"); });
    player->ChangeTauntState();
    monster->ChangeTauntState();
    ASSERT_TRUE(
        Until([&] { return In(player, FsmState::Stand) && In(monster, FsmState::Stand); }, 1))
        << "a taunt that cannot be shown ends at once";
    player->IsAttack = true;
    ASSERT_TRUE(Until([&] { return !calls.empty(); }, 60)) << "no fighter died";
    // 17 a blow against the monster's 60, 23 against the player's 200: the monster falls first.
    EXPECT_EQ(calls, std::vector<std::string>{"Monster dead"});
    EXPECT_EQ(hurts.size(), 4u + 3u) << "blows were exchanged both ways";
    Advance(2);
    EXPECT_TRUE(In(monster, FsmState::Death));
    for (const char* who : {"Player", "Monster"})
        EXPECT_EQ(LogCount(std::string("fighter \"") + who +
                           "\" has no loadable skeleton (_Skeleton); \"await\" and later "
                           "animations are not played"),
                  1)
            << "said once for " << who;
}

}  // namespace
