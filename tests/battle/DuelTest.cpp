// The final-blow duel on the headless host: when it appears, taps on the bar, the outcomes.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFixture.h"
#include "framework/audio/SoundConfig.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/Prefab.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerScript.h"

namespace {

using battletest::BattleTest;
using LW::FsmState;

// Plays the duel through whole fights with scripted draws and a bar held by hand. FinalBlowDue
// builds the widget and the fight, ShowDuel queues the window's two edges and waits for the widget
// to appear, and TapAt stops the bar at a value and presses. They must be called in that order:
// the edges are taken from the queue when the widget shows, and there is no swing to stop before
// that. The times of states and animations come from the fixture's timeline.
class DuelTest : public BattleTest {
  protected:
    // A fight whose first blow by the player is the final one: Atk 30 - Def 10 >= Hp 20.
    void FinalBlowDue(float minScope = 0.2f, float maxScope = 1) {
        duel = MakeDuel(minScope, maxScope);
        Fight({200, 60, 30, 5}, Row(20, 40, 28, 10), duel);
    }
    // The screen's start: the player's fighter goes to Await and the duel shows.
    void ShowDuel(float failureRange, float successRange) {
        // Queued before IsAttack is set, lower edge first. On an empty queue the fixture answers
        // each draw with its maximum, so the window would not be the one asked for.
        floats.push_back(failureRange);
        floats.push_back(successRange);
        player->IsAttack = true;
        ASSERT_TRUE(Until([&] { return duel->gameObject()->activeSelf(); }, 1));
        Frames(2);  // the first frame after showing starts the swing
    }
    // Holds the bar at `v` and taps the widget.
    void TapAt(float v) {
        ASSERT_TRUE(duel->sliderTween);
        // The swing drives the slider, so it is paused first; a running one would move the bar off
        // v before the press arrives.
        duel->sliderTween->Pause();
        duel->slider->value(v);
        ASSERT_TRUE(gd::pointer::Tap(host, duel->gameObject()));
    }
    LW::VsBattle* duel = nullptr;
};

TEST_F(DuelTest, TheDuelAppearsWhenAttackMinusDefenceReachesTheHpWithoutTheFloor) {
    const struct {
        float atk, def, hp;
        bool duel;
    } cases[] = {
        {30, 10, 20, true},  // exactly enough
        {30, 10, 12, true},
        {30, 10, 21, false},   // one short
        {100, 100, 5, false},  // the one-tenth floor (10) would kill, Atk - Def (0) would not
    };
    for (const auto& c : cases) {
        duel = MakeDuel();
        Fight({200, 60, c.atk, 5}, Row(c.hp, 40, 28, c.def), duel);
        player->IsAttack = true;
        Advance(0.3);
        EXPECT_EQ(duel->gameObject()->activeSelf(), c.duel)
            << c.atk << " - " << c.def << " vs " << c.hp;
        EXPECT_EQ(In(player, FsmState::Stand), c.duel);
        EXPECT_EQ(In(player, FsmState::Attack), !c.duel);
        // True only for the last row, where Hp 5 is within a tenth of Atk 100. The blow kills
        // through the floor, yet the duel must stay away.
        if (!c.duel && c.hp <= c.atk * 0.1f) {
            Advance(1);
            EXPECT_EQ(monster->Hp(), 0.0f) << "finished by an ordinary attack, with no duel";
            EXPECT_TRUE(In(monster, FsmState::Death));
        }
        // The widget's parent is the canvas. It goes too, because MakeDuel builds a new one for
        // the next row.
        gd::Object::Destroy(duel->transform()->parent()->gameObject());
        EndFight();
    }
    // The log is not cleared between the rows, so this counts the whole test: the two rows with a
    // duel.
    EXPECT_EQ(LogCount("切换到最终一击状态"), 2);
}

TEST_F(DuelTest, ATapOnEitherEdgeOfTheWindowSucceedsAndJustOutsideFails) {
    const struct {
        float value;
        bool success;
    } cases[] = {{0.3f, true},     {0.6f, true},     {0.45f, true},
                 {0.2999f, false}, {0.6001f, false}, {0, false}};
    for (const auto& c : cases) {
        FinalBlowDue();
        ShowDuel(0.3f, 0.6f);
        // The highlight shows the window through its anchors, as fractions of the bar's width.
        EXPECT_FLOAT_EQ(duel->safearea->anchorMin().x, 0.3f);
        EXPECT_FLOAT_EQ(duel->safearea->anchorMax().x, 0.6f);
        EXPECT_FLOAT_EQ(duel->safearea->anchorMax().y, 1);
        // Drops the lines of the earlier rows; an old outcome would otherwise answer for this one.
        log->Clear();
        TapAt(c.value);
        // Long enough for the outcome, which comes half a second after the press.
        Advance(0.6);
        EXPECT_EQ(Logged("成功!"), c.success) << c.value;
        EXPECT_EQ(Logged("失败!"), !c.success) << c.value;
        EXPECT_FALSE(duel->gameObject()->activeSelf()) << "hidden after the outcome";
        gd::Object::Destroy(duel->transform()->parent()->gameObject());
        EndFight();
    }
}

TEST_F(DuelTest, ASuccessPutsBothInFinalblowAndThePlayerBackInStandAfterBeAttacked) {
    FinalBlowDue();
    std::vector<std::string> order;
    double hurtAt = -1;
    monster->DeadAction([&](LW::Actor*) { order.push_back("dead"); });
    monster->HurtAction([&](float hp, float) {
        order.push_back("hurt " + std::to_string(hp));
        hurtAt = gd::Time::time();
    });
    ShowDuel(0.3f, 0.6f);
    const double tap = gd::Time::time();  // the press comes in the next frame
    TapAt(0.5f);
    Frames(3);
    // Three frames are 0.1 s, well inside the half second before the outcome.
    ASSERT_TRUE(gd::pointer::Tap(host, duel->gameObject()));  // a second tap before the outcome
    ASSERT_TRUE(Until([&] { return In(monster, FsmState::Finalblow); }, 1));
    const double blow = When("Monster", "state Finalblow").at(0);
    // Two frames of slack: the press lands a frame after the tap is asked for, and the timeline
    // sees states only once per frame.
    EXPECT_NEAR(blow - tap, 0.5, 2 * kFrame);
    // Compared exactly, since moments recorded in the same frame carry the same time. Both
    // fighters have to change state in one frame, and both animations start in it.
    EXPECT_EQ(When("Player", "state Finalblow"), std::vector<double>{blow});
    EXPECT_EQ(When("Player", "anim attack1"), std::vector<double>{blow});
    EXPECT_EQ(When("Monster", "anim be_attacked"), std::vector<double>{blow});

    Advance(2);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"dead", "hurt " + std::to_string(0.0f)}));
    EXPECT_NEAR(hurtAt - blow, 0.35, kFrame + 1e-6);
    EXPECT_TRUE(In(monster, FsmState::Finalblow)) << "the monster stays, dead, in Finalblow";
    EXPECT_TRUE(In(player, FsmState::Stand)) << "back to the idle loop, not Victory";
    const auto stand = When("Player", "state Stand");
    ASSERT_FALSE(stand.empty());
    // The last entry is the one that counts, because the player already stood in Stand while the
    // duel was showing.
    EXPECT_NEAR(stand.back() - blow, 1.4, 2 * kFrame) << "when be_attacked (1.4 s) completes";
    EXPECT_EQ(LogCount("成功!"), 1) << "the second tap was ignored";
    EXPECT_EQ(LogCount("失败!"), 0);
    EXPECT_EQ(audio->Plays(LW::SoundConfig::hit).size(), 1u);
    EXPECT_EQ(audio->Plays(LW::SoundConfig::kick).size(), 1u);
    EXPECT_TRUE(monster->FinalblowParticle->activeSelf());
    // Together with the 2 s above this passes the 3 s mark.
    Advance(1.5);
    EXPECT_FALSE(monster->FinalblowParticle->activeSelf()) << "hidden 3 s after it showed";
}

TEST_F(DuelTest, AMissMakesAnOrdinaryAttackAndALaterShowingRefusesTapsFor0Point83Seconds) {
    FinalBlowDue();
    // The row's Dex 40 gives a negative guard chance, so no roll could guard. Dex 200 gives 36.25
    // %, and the roll of 0 queued below is under it.
    monster->Dex(200);
    ShowDuel(0.3f, 0.6f);
    EXPECT_TRUE(duel->isPlaying) << "the first showing takes a tap at once";
    ints = {1};       // the player's punch
    floats = {0.0f};  // the monster guards it
    TapAt(0.9f);
    ASSERT_TRUE(Until([&] { return In(player, FsmState::Attack); }, 1));
    EXPECT_TRUE(Logged("失败!"));
    EXPECT_TRUE(In(monster, FsmState::Defense)) << "the ordinary attack can be guarded";
    EXPECT_FALSE(duel->gameObject()->activeSelf());

    // The exchange goes on: the monster strikes back, the player is hurt and comes to Await
    // with the final blow still due, so the duel shows again with a new window.
    floats = {100.0f, 0.1f, 0.5f};  // the player's roll (no guard), then the window
    ASSERT_TRUE(Until([&] { return duel->gameObject()->activeSelf(); }, 8));
    const double shown = gd::Time::time();
    // The guard roll used up the first of the three queued values, which leaves 0.1 and 0.5 for
    // the window. One draw more or less in the exchange would shift them and fail here.
    EXPECT_FLOAT_EQ(duel->failureRange, 0.1f);
    EXPECT_FLOAT_EQ(duel->successRange, 0.5f);
    // One frame of a 1 s sweep moves the bar by about 0.033, hence the limit of 0.05.
    Frames(1);
    EXPECT_LT(duel->slider->value(), 0.05f) << "the bar restarted from 0";
    EXPECT_TRUE(duel->sliderTween->IsPlaying());
    // isPlaying tells whether a tap is accepted, not whether the bar moves: here the bar swings
    // while taps are refused.
    EXPECT_FALSE(duel->isPlaying);
    log->Clear();
    ASSERT_TRUE(gd::pointer::Tap(host, duel->gameObject()));
    // Short enough to stay inside the 0.83 s, so that the refusal is seen before taps are
    // accepted.
    Advance(0.3);
    EXPECT_TRUE(duel->sliderTween->IsPlaying()) << "the tap was refused";
    EXPECT_FALSE(Logged("成功!") || Logged("失败!"));
    ASSERT_TRUE(Until([&] { return duel->isPlaying; }, 1));
    EXPECT_NEAR(gd::Time::time() - shown, 0.83, 2 * kFrame);
    // 0.2 lies inside the new window 0.1..0.5 but outside the first one, 0.3..0.6, so success
    // shows that the tap is judged by the new edges.
    TapAt(0.2f);
    Advance(0.6);
    EXPECT_TRUE(Logged("成功!"));
    EXPECT_TRUE(In(player, FsmState::Finalblow) || In(player, FsmState::Stand));
}

TEST_F(DuelTest, WithDuration1AFullBackAndForthOfTheBarTakes2Seconds) {
    FinalBlowDue();
    ShowDuel(0.3f, 0.6f);
    // Samples of (seconds since the swing began, bar value) over 2.2 s.
    std::vector<std::pair<double, float>> samples;
    // Elapsed runs on over both sweeps and does not restart at the turn, so it can serve as the
    // time axis.
    while (duel->sliderTween->Elapsed() < 2.2f) {
        samples.emplace_back(duel->sliderTween->Elapsed(), duel->slider->value());
        Frames(1);
    }
    // The times asked for fall on whole frames of 1/30 s (0.5 s is frame 15), so a sample lies
    // within a millisecond of each. Without one the result is -1, which fails the checks.
    auto valueAt = [&](double t) {
        for (auto& [at, v] : samples)
            if (std::abs(at - t) < 1e-3) return v;
        return -1.0f;
    };
    EXPECT_NEAR(valueAt(0.5), 0.5f, 0.01f);
    EXPECT_NEAR(valueAt(1.0), 1.0f, 0.001f) << "one sweep up in 1 s";
    EXPECT_NEAR(valueAt(1.5), 0.5f, 0.01f);
    EXPECT_NEAR(valueAt(2.0), 0.0f, 0.001f) << "and back down by 2 s";
}

TEST_F(DuelTest, EachWindowFitsTheScopeAndIsAtLeastAFifthOfTheBar) {
    duel = MakeDuel(0.3f, 0.5f);
    // Drops the fixture's scripted draws; with an empty queue they would return the same maximum
    // each time.
    LW::BattleRandom::Reset();  // the seeded source
    for (int i = 0; i < 500; ++i) {
        duel->RandomValue();
        const float w = duel->successRange - duel->failureRange;
        // The small allowance covers rounding when two floats are subtracted.
        ASSERT_GE(w, 0.3f - 1e-6f);
        ASSERT_LE(w, 0.5f + 1e-6f);
        ASSERT_GE(duel->failureRange, 0);
        // An upper edge of at most 1 and a width of at least a fifth put the lower edge at 0.8 or
        // below. This scope's minimum of 0.3 narrows that to 0.7.
        ASSERT_LE(duel->failureRange, 0.8f);
        ASSERT_LE(duel->successRange, 1);
    }
    // A scope that admits only the whole bar is drawn (almost) never: the draw still ends.
    duel->MinScope = 1;
    duel->MaxScope = 1;
    // The call has to return although practically no draw fits, and then gives the only window of
    // width 1, from 0 to 1.
    duel->RandomValue();
    EXPECT_FLOAT_EQ(duel->failureRange, 0);
    EXPECT_FLOAT_EQ(duel->successRange, 1);
}

TEST_F(DuelTest, ALayoutWhoseScopeAdmitsNoWindowIsRejectedNamingTheObjectAndTheDuelCountsAsMissed) {
    const struct {
        // A scope is admitted when it shares at least one width with 0.2..1. 0..0.2 just touches
        // that range, 0..0.1 stays under it, 1.2..2 lies above it, and 0.5..0.3 holds no width at
        // all.
        float min, max;
        bool admitted;
    } cases[] = {{0.2f, 1, true},     {0.5f, 0.5f, true}, {0, 0.2f, true}, {1, 1, true},
                 {0.5f, 0.3f, false}, {0, 0.1f, false},   {1.2f, 2, false}};
    for (const auto& c : cases) {
        LW::VsBattle probe;
        probe.MinScope = c.min;
        probe.MaxScope = c.max;
        EXPECT_EQ(probe.ScopeAdmitsWindow(), c.admitted) << c.min << ".." << c.max;
    }

    FinalBlowDue(0.5f, 0.3f);
    EXPECT_TRUE(Logged(
        "duel widget \"Canvas/VsBattle\": MinScope 0.5 and MaxScope 0.3 admit no window width"))
        << "said when the fighters are created";
    // The final blow is due, 30 - 10 against Hp 20, and still the player has to go straight to an
    // ordinary attack.
    player->IsAttack = true;
    ASSERT_TRUE(Until([&] { return In(player, FsmState::Attack); }, 1))
        << "no endless drawing, no stall";
    EXPECT_FALSE(duel->gameObject()->activeSelf());
    EXPECT_FALSE(duel->sliderTween) << "nothing swings";
}

}  // namespace

namespace {

class ShippedDuelTest : public battletest::BattleTest {};

TEST_F(ShippedDuelTest, TheShippedWidgetTakesATapAndJudgesIt) {
    // The canvas of the fixture's widget, then the shipped widget on it in its place.
    auto* own = MakeDuel();
    auto* canvas = own->transform()->parent();
    // Only the widget goes. The canvas stays with its camera, which the tap on the shipped widget
    // needs.
    gd::Object::Destroy(own->gameObject());
    const std::string address = "Bundle/UIPrefab/VsBattle.prefab";
    std::vector<std::string> errors;
    const auto text = gd::ContentPaths::ReadText(address);
    ASSERT_TRUE(text);
    auto prefab = gd::PrefabLoader::Parse(*text, address, &errors);
    ASSERT_TRUE(prefab);
    gd::GameObject* go = gd::PrefabLoader::Instantiate(*prefab, canvas, &errors);
    // Reported before the assertion below, so that a layout that fails to load also prints its
    // reasons.
    for (auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(go && !go->activeSelf()) << "hidden until the final blow is due";
    auto* duel = go->GetComponent<LW::VsBattle>();
    ASSERT_TRUE(duel && duel->slider && duel->safearea);

    Fight({200, 60, 30, 5}, Row(20, 40, 28, 10), duel);
    // The pair must be accepted at the first draw: a rejected one would empty the queue, and
    // further draws would return their maximum.
    floats = {0.1f, 0.5f};  // a window 0.4 wide, within the layout's 0.25..0.45
    player->IsAttack = true;
    ASSERT_TRUE(Until([&] { return go->activeSelf(); }, 1));
    Frames(3);
    EXPECT_FLOAT_EQ(duel->safearea->anchorMin().x, 0.1f);
    EXPECT_FLOAT_EQ(duel->safearea->anchorMax().x, 0.5f);
    const float before = duel->slider->value();
    ASSERT_TRUE(gd::pointer::Tap(host, go));
    EXPECT_FALSE(duel->isPlaying) << "the press reached the duel";
    // The bar goes on swinging for the frames until the press lands, so it may have moved a little
    // from the value read before.
    EXPECT_NEAR(duel->slider->value(), before, 0.2f)
        << "the bar stopped where it was, not under the finger";
    Advance(0.6);
    // Exactly one of the two outcomes must be logged. The bar was not held, so either is right.
    EXPECT_TRUE(Logged("成功!") != Logged("失败!"));
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
