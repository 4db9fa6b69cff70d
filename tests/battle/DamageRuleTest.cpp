// The damage of one blow and the chance of guarding it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/Actor.h"
#include "battle/DefenseState.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Checks the damage formula and the guard chance as plain functions, and lands single blows
// between two bare fighters to see the health and the callbacks. Hurt is called on the fighter who
// is struck and finds the attack value through its LockActor, so that link and both fighters'
// values have to be set first.
class DamageRuleTest : public gdtest::GameTest {
  protected:
    // Fighters without a skeleton or states: only the blow.
    LW::Actor* Fighter(const char* name) {
        auto* go = gd::GameObject::Create(name);
        // Switched off before the component is added, so the component is never on an active
        // object.
        go->SetActive(false);
        return go->AddComponent<LW::Actor>();
    }
};

TEST_F(DamageRuleTest, ABlowTakesAttackMinusDefenceButNeverLessThanATenthOfTheAttack) {
    // The floor is a tenth of Atk and is not rounded to a whole number: 7.5 against 7.5 takes
    // 0.75. With Atk 0 the floor is 0 as well.
    const struct {
        float atk, def, damage;
    } cases[] = {
        {50, 20, 30},  // 50 - 20
        {50, 45, 5},   // 50 - 45 equals the floor
        {50, 48, 5},   // the floor
        {50, 80, 5},   // Def above Atk: still a tenth
        {28, 3, 25},   // the first level's monster against base defence
        {33, 0, 33},  {0, 10, 0}, {7.5f, 7.5f, 0.75f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LW::Actor::Damage(c.atk, c.def), c.damage) << c.atk << " vs " << c.def;

    auto* attacker = Fighter("attacker");
    auto* defender = Fighter("defender");
    defender->LockActor = attacker;
    attacker->Atk(50);
    defender->Def(20);
    defender->MaxHp(100);
    defender->Hp(100);
    std::vector<std::pair<float, float>> bars;
    defender->HurtAction([&](float hp, float max) { bars.emplace_back(hp, max); });
    // Takes 50 - 20 = 30 from 100 and calls the hurt callback once, with the health already
    // lowered to 70.
    defender->Hurt();
    EXPECT_FLOAT_EQ(defender->Hp(), 70);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].first, 70);
    EXPECT_FLOAT_EQ(bars[0].second, 100);
}

TEST_F(DamageRuleTest, AKillingBlowStopsAtExactlyZeroAndReportsDeathBeforeTheBar) {
    auto* attacker = Fighter("attacker");
    auto* defender = Fighter("defender");
    defender->LockActor = attacker;
    attacker->Atk(50);
    // A maximum that differs from the health shows which of the two the callback is given. Def
    // keeps its default, which must be 30 or less for Atk 50 to take all 20 points.
    defender->MaxHp(120);
    defender->Hp(20);
    std::vector<std::string> calls;
    defender->DeadAction([&](LW::Actor* who) {
        calls.push_back(who == defender ? "dead" : "dead (wrong fighter)");
    });
    defender->HurtAction([&](float hp, float max) {
        calls.push_back("hurt " + std::to_string(int(hp)) + "/" + std::to_string(int(max)));
    });
    defender->Hurt();
    EXPECT_EQ(defender->Hp(), 0.0f) << "never below 0";
    EXPECT_EQ(calls, (std::vector<std::string>{"dead", "hurt 0/120"}));
    EXPECT_TRUE(Logged("某一方死亡，游戏结束!"));
}

TEST_F(DamageRuleTest, GuardChanceByDex) {
    // All the rows fit 57.5 - 4250 / Dex: Dex 100 gives 57.5 - 42.5 = 15. The chance passes 0 near
    // Dex 73.9, so a fighter below that cannot guard.
    const struct {
        float dex, percent;
    } cases[] = {
        {50, -27.5f},  {74, 0.07f},   {85, 7.5f},    {100, 15},
        {150, 29.17f}, {200, 36.25f}, {300, 43.33f}, {1000, 53.25f},
    };
    // The table is rounded to two decimals, hence a tolerance of half the last digit.
    for (const auto& c : cases)
        EXPECT_NEAR(LW::DefenseState::GuardChance(c.dex), c.percent, 0.005) << c.dex;
    EXPECT_LE(LW::DefenseState::GuardChance(73.9f), 0.0f);
    EXPECT_LT(LW::DefenseState::GuardChance(1e9f), 57.5f)
        << "tends towards 57.5 %, never reaches it";
    const float none = LW::DefenseState::GuardChance(0);
    EXPECT_TRUE(std::isinf(none) && none < 0)
        << "Dex 0 divides to minus infinity: even a roll of 0 is no guard";
}

}  // namespace
