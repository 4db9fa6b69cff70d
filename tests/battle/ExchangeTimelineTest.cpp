// The automatic exchange of blows on the virtual clock, with fixed draws: guards, landed blows,
// the damage's moment, the haptic pulses and the sounds.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "framework/audio/SoundConfig.h"

namespace {

using battletest::BattleTest;
using LW::FsmState;

// Blows by the player against a monster; the player's fighter starts them as the screen does.
class ExchangeTest : public BattleTest {
  protected:
    // Raises the flag and runs the clock until the player's fighter has entered Attack, with a
    // limit of 1. The draws in `ints` and `floats` must be queued before this call, because the
    // choice of blow and the guard roll are made on the way. A failed ASSERT in here leaves only
    // this helper, so the test that called it goes on.
    void PlayerAttacks() {
        player->IsAttack = true;
        ASSERT_TRUE(Until([&] { return In(player, FsmState::Attack); }, 1));
    }
};

TEST_F(ExchangeTest, AGuardedKickPlaysJumpOnceAndTheDefenderStrikesBack2Point1SecondsLater) {
    // Both argument lists run Hp, Dex, Atk, Def: the player has 200, 60, 20, 5 and the monster
    // 100, 200, 28, 3.
    Fight({200, 60, 20, 5}, Row(100, 200, 28, 3));
    ints = {0};       // the player kicks
    floats = {0.0f};  // the monster's roll: guarded (Dex 200 guards up to 36.25)
    PlayerAttacks();
    EXPECT_TRUE(In(monster, FsmState::Defense));
    // The first recorded moment counts as the blow's time. If none was recorded, `at(0)` throws
    // and the test fails instead of reading past the end.
    const double guard = When("Monster", "state Defense").at(0);

    ASSERT_TRUE(Until([&] { return In(monster, FsmState::Attack); }, 3));
    const double strike = When("Monster", "state Attack").at(0);
    EXPECT_NEAR(strike - guard, 2.1, 2 * kFrame);
    // The window includes its start but not its end, so the animation that begins with the strike
    // itself is left out here and checked next.
    EXPECT_EQ(Between("Monster", guard, strike, "anim "), (std::vector<std::string>{"anim jump"}))
        << "no other animation until its own attack";
    // Half a frame past the strike keeps the window to that one frame. With no prefix given,
    // states and animations are both listed, so their order is checked too.
    EXPECT_EQ(Between("Monster", strike, strike + kFrame / 2),
              (std::vector<std::string>{"state Attack", "anim kick"}));
    EXPECT_EQ(audio->Plays(LW::SoundConfig::dump).size(), 1u);
    EXPECT_TRUE(audio->Plays(LW::SoundConfig::kick).empty()) << "a guarded blow makes no hit sound";
    EXPECT_FLOAT_EQ(monster->Hp(), 100) << "no damage";
    // The only queued float went to the monster's guard, so the player's own guard roll falls back
    // to 100, above any chance tested here.
    EXPECT_TRUE(In(player, FsmState::Hurt))
        << "the monster's kick reaches the player, who rolls 100";
}

TEST_F(ExchangeTest, ALandedPunchDamagesAfter0Point8SecondsPlaysHit2AndShakesThreeTimes) {
    Fight({200, 60, 20, 5}, Row(100, 40, 28, 3));
    ints = {1};  // punch; the monster's roll of 100 never guards
    PlayerAttacks();
    EXPECT_TRUE(In(monster, FsmState::Hurt)) << "Defense sent its fighter on to Hurt at once";
    const double hit = When("Monster", "state Hurt").at(0);
    // The two times are compared exactly, which works because moments recorded in one frame carry
    // the same clock value.
    EXPECT_EQ(When("Player", "state Attack"), std::vector<double>{hit})
        << "in the frame of the attack";
    // The attacker is expected one sorting order above the fighter it strikes.
    EXPECT_EQ(player->Skeleton()->sortingOrder(), 4);
    EXPECT_EQ(monster->Skeleton()->sortingOrder(), 3);

    // Long enough for the sound at 0.5 s, the damage at 0.8 s and the last pulse at about 0.83 + 2
    // * 0.125 = 1.08 s, yet too short for a return blow to add a second entry to `hurts`.
    Advance(1.5);
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_NEAR(hurts[0].time - hit, 0.8, kFrame + 1e-6);
    // `std::to_string` prints a float with six decimals, so the expected text is built the same
    // way as the recorded one and not written out as "83".
    EXPECT_EQ(hurts[0].what, "hp " + std::to_string(83.0f)) << "20 - 3 off 100";
    EXPECT_EQ(When("Monster", "anim hit_2"), std::vector<double>{hurts[0].time})
        << "starts with the damage";
    EXPECT_TRUE(Logged("怪物信息---> HP：83 Dex：40 Atk：28 Def：3"));

    ASSERT_EQ(haptics->events().size(), 3u);
    EXPECT_NEAR(haptics->events()[0].time - hit, 0.83, kFrame + 1e-6);
    // Each gap is measured from the pulse before it, so the lateness of the first pulse does not
    // carry over to the others.
    for (size_t i = 1; i < 3; ++i)
        EXPECT_NEAR(haptics->events()[i].time - haptics->events()[i - 1].time, 0.125,
                    kFrame / 2 + 1e-6);
    for (auto& e : haptics->events()) {
        EXPECT_FLOAT_EQ(e.amplitude, 0.27f);
        EXPECT_NEAR(e.seconds, 0.08, 1e-6);
    }
    auto hitSounds = audio->Plays(LW::SoundConfig::hit);
    ASSERT_EQ(hitSounds.size(), 1u);
    EXPECT_NEAR(hitSounds[0].time - hit, 0.5, 2 * kFrame);
}

TEST_F(ExchangeTest, ALandedKickShakesOnceAndShowsItsEffectFrom0Point8To1Point8Seconds) {
    Fight({200, 60, 20, 5}, Row(100, 40, 28, 3));
    ints = {0};
    PlayerAttacks();
    const double hit = When("Monster", "state Hurt").at(0);
    // The effect watched is the one held by the struck fighter, not by the attacker.
    auto* effect = monster->AttackParticle.get();
    ASSERT_TRUE(Until([&] { return effect->activeSelf(); }, 1));
    EXPECT_NEAR(gd::Time::time() - kFrame - hit, 0.8, kFrame + 1e-6);
    ASSERT_TRUE(Until([&] { return !effect->activeSelf(); }, 2));
    EXPECT_NEAR(gd::Time::time() - kFrame - hit, 1.8, 2 * kFrame);
    ASSERT_FALSE(haptics->events().empty());
    // By now about 1.8 s have passed, so a later pulse from the exchange going on is tolerated if
    // it comes more than 1 s after the hit. A punch's second pulse would come at about 0.83 +
    // 0.125 = 0.955 s, so a kick that shook like a punch would still fail here.
    EXPECT_TRUE(haptics->events().size() == 1 || haptics->events()[1].time - hit > 1.0)
        << "one pulse for a kick";
    auto kicks = audio->Plays(LW::SoundConfig::kick);
    ASSERT_FALSE(kicks.empty());
    EXPECT_NEAR(kicks[0].time - hit, 0, kFrame + 1e-6)
        << "at once (the clip arrives a frame later)";
    EXPECT_EQ(When("Monster", "anim hit_1").size(), 1u);
}

TEST_F(ExchangeTest, TheGuardRollGuardsUpToTheChanceAndNeverAtLowDex) {
    // From Dex 85 to 200 the chance grows by 0.25 a point: 115 * 0.25 = 28.75, and 7.5 + 28.75 =
    // 36.25. The same slope would give 4.725 at Dex 73.9, yet even a roll of 0 must fail there, so
    // low Dex is cut off and not merely given a small chance.
    const struct {
        // The monster's Dex and the value drawn for its guard. A roll equal to the chance still
        // guards: at Dex 85, 7.5 does and 7.6 does not.
        float dex, roll;
        bool guarded;
    } cases[] = {
        {0, 0, false},     {73.9f, 0, false},   {85, 7.5f, true},
        {85, 7.6f, false}, {200, 36.25f, true}, {200, 36.3f, false},
    };
    for (const auto& c : cases) {
        Fight({200, 60, 20, 5}, Row(100, c.dex, 28, 3));
        ints = {1};
        floats = {c.roll};
        PlayerAttacks();
        EXPECT_EQ(In(monster, FsmState::Defense), c.guarded)
            << "Dex " << c.dex << ", roll " << c.roll;
        // Checked as well as Defense, so that an unguarded blow has to reach Hurt and not just
        // leave the monster standing.
        EXPECT_EQ(In(monster, FsmState::Hurt), !c.guarded)
            << "Dex " << c.dex << ", roll " << c.roll;
        EndFight();
    }
}

TEST_F(ExchangeTest,
       AKillingBlowSendsTheDefenderToDeathAndTheAttackerToVictoryWhileItsKickStillPlays) {
    Fight({200, 60, 50, 5},
          Row(20, 40, 28, 3));  // Atk 50 - Def 3 >= 20, but there is no duel widget
    std::vector<std::string> order;
    monster->DeadAction([&](LW::Actor*) { order.push_back("dead"); });
    monster->HurtAction([&](float hp, float max) {
        order.push_back("hurt " + std::to_string(hp) + "/" + std::to_string(max));
    });
    ints = {0};
    PlayerAttacks();
    // Covers both the damage at 0.8 s and the end of the 1 s kick.
    Advance(2);
    EXPECT_TRUE(In(monster, FsmState::Death));
    EXPECT_EQ(When("Monster", "anim fail").size(), 1u);
    EXPECT_TRUE(In(player, FsmState::Victory))
        << "kick (1 s) still playing when the damage landed at 0.8 s";
    EXPECT_EQ(When("Player", "anim win").size(), 1u);
    // The death callback runs before the hurt callback of the same blow. The blow takes 50 - 3 =
    // 47 from 20, and the Hp reported is 0, not -27.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "dead", "hurt " + std::to_string(0.0f) + "/" + std::to_string(20.0f)}));
    EXPECT_TRUE(Logged("怪物信息---> HP：0 Dex：40 Atk：28 Def：3"));
}

TEST_F(ExchangeTest, AFighterStruckWhileItStillTauntsTakesTheBlowAndStrikesBack) {
    // A countdown that ends at once: the player is asked to attack as both start to taunt. Its
    // taunt (start1, 1.2 s) ends first and its kick lands at about 1.3 s; the monster's taunt
    // (start2, 1.4 s) ends within the 0.8 s before the damage.
    Fight({200, 60, 20, 5}, Row(100, 40, 28, 3));
    // Draws are used up in the order they are asked for, so the player's taunt has to be started
    // before the monster's; swapped, the two would get each other's animation.
    ints = {0, 1, 0};  // the player's taunt, the monster's taunt, the player's kick
    const double start = gd::Time::time();
    player->ChangeTauntState();
    monster->ChangeTauntState();
    // Raised while the player still taunts; the flag has to last until the taunt is over.
    player->IsAttack = true;
    ASSERT_TRUE(Until([&] { return In(monster, FsmState::Hurt); }, 2));
    const double hit = When("Monster", "state Hurt").at(0);
    // Checks the scenario itself: if the blow came after the monster's taunt had ended, the checks
    // below would pass without testing the overlap.
    ASSERT_LT(hit, start + 1.4 - 2 * kFrame) << "struck while its taunt still plays";
    EXPECT_EQ(When("Monster", "anim start2").size(), 1u);

    ASSERT_TRUE(Until([&] { return In(monster, FsmState::Attack); }, 3))
        << "the monster takes the blow and strikes back";
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_NEAR(hurts[0].time - hit, 0.8, kFrame + 1e-6);
    // The added frame keeps the Attack just entered inside the window, whose end is not included.
    EXPECT_EQ(Between("Monster", hit, gd::Time::time() + kFrame, "state "),
              (std::vector<std::string>{"state Hurt", "state Await", "state Attack"}))
        << "the end of its taunt does not take it back to Stand";
}

TEST_F(ExchangeTest, AMonsterInStandNeverAttacksByItself) {
    Fight({200, 60, 20, 5}, Row(100, 40, 28, 3));
    monster->IsAttack = true;  // only the player's fighter answers the screen's flag
    Advance(3);
    EXPECT_TRUE(In(monster, FsmState::Stand));
    EXPECT_TRUE(In(player, FsmState::Stand));
    // A restart of the loop would be recorded as a second "anim await", even though the state
    // stayed the same.
    EXPECT_EQ(When("Monster", "anim await").size(), 1u) << "the idle loop was not restarted";
}

}  // namespace
