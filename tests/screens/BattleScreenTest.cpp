#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "battle/FsmState.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "data/DataComponent.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"

namespace gdtest {
namespace {

using LW::FsmState;
using LW::UIBattleScenePanel;

class Battle : public ScreensTest {
  protected:
    Battle() { gd::AudioDevice::Use(audio); }

    // The battle screen of a level, opened as the home screen opens it, wearing one cap.
    UIBattleScenePanel* OpenAt(int level) {
        LW::GameEntity::Data()->mDataGame.Level = level;
        ui->Show<UIBattleScenePanel>(std::map<std::string, int>{{"head", 1001}});
        return WaitOpen<UIBattleScenePanel>();
    }
    static bool In(LW::Actor* a, FsmState s) { return a->FSM.CheckState(static_cast<int>(s)); }
    int Plays(const std::string& clip) const { return static_cast<int>(audio->Plays(clip).size()); }

    std::shared_ptr<gd::RecordingAudioBackend> audio =
        std::make_shared<gd::RecordingAudioBackend>();
};

// Ordinal 1 has a pre-battle story: the countdown sounds when the screen starts, the story plays,
// and the fighters only taunt once it is over.
TEST_F(Battle, TheCountdownSoundsBeforeThePreBattleStoryAndTheTauntWaitsForIt) {
    auto* battle = OpenAt(20001);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(Plays("countdown.wav"), 1);
    ASSERT_TRUE(ui->Get<LW::UIDialogSystemPanel>() || WaitOpen<LW::UIDialogSystemPanel>());
    auto* story = ui->Get<LW::UIDialogSystemPanel>();
    EXPECT_EQ(story->storyType, 40003);
    EXPECT_EQ(story->levelID, 1);
    EXPECT_EQ(battle->player->equipID(), std::vector<int>{1001});
    Advance(3);
    EXPECT_FALSE(In(battle->player.get(), FsmState::Taunt));
    ui->Hide<LW::UIDialogSystemPanel>();
    Frames(1);
    EXPECT_TRUE(In(battle->player.get(), FsmState::Taunt));
    EXPECT_TRUE(In(battle->monster.get(), FsmState::Taunt));
    EXPECT_EQ(Plays("countdown.wav"), 1);
}

// Ordinal 2 has none: the taunt and the start animation follow at once, and the first blow
// comes only when the animation ends.
TEST_F(Battle, WithoutAPreBattleStoryTheStartAnimationRunsAtOnceAndItsEndStartsTheFight) {
    auto* battle = OpenAt(20002);
    ASSERT_NE(battle, nullptr);
    Frames(2);
    EXPECT_EQ(ui->Get<LW::UIDialogSystemPanel>(), nullptr);
    LW::Player* player = battle->player.get();
    EXPECT_TRUE(In(player, FsmState::Taunt));
    auto entry = battle->startAnimation->state()->GetCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), "play");
    const float duration = entry->animation().duration();

    std::set<int> states;
    const double until = gd::Time::time() + duration - 0.1;
    while (gd::Time::time() < until) {
        states.insert(player->FSM.CurState()->ID());
        Frames(1);
    }
    EXPECT_FALSE(states.count(static_cast<int>(FsmState::Attack)));
    EXPECT_EQ(battle->monster->Hp(), battle->monster->MaxHp());
    Advance(1.5);
    EXPECT_TRUE(player->IsAttack || In(player, FsmState::Attack) ||
                battle->monster->Hp() < battle->monster->MaxHp());
}

// The coloured bar drops at once; the white one behind it drains to the same value in 0.5 s.
TEST_F(Battle, HealthBarsDropAtOnceAndTheirTrailingWhiteBarsFollowInHalfASecond) {
    auto* battle = OpenAt(20002);
    ASSERT_NE(battle, nullptr);
    struct Case {
        float hp, max, expected;
    };
    for (const Case c : {Case{75, 100, 0.75f}, Case{0, 100, 0.0f}, Case{30, 0, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.max));
        battle->xuetiao_white_left->fillAmount(1);
        battle->xuetiao_white_right->fillAmount(1);
        battle->UpdatePlayerLifebar(c.hp, c.max);
        battle->UpdateMonsterLifebar(c.hp, c.max);
        EXPECT_FLOAT_EQ(battle->xuetiao_bule_left->fillAmount(), c.expected);
        EXPECT_FLOAT_EQ(battle->xuetiao_red_right->fillAmount(), c.expected);
        Advance(0.2);
        EXPECT_GT(battle->xuetiao_white_left->fillAmount(), c.expected);
        EXPECT_GT(battle->xuetiao_white_right->fillAmount(), c.expected);
        Advance(0.4);
        EXPECT_NEAR(battle->xuetiao_white_left->fillAmount(), c.expected, 1e-4);
        EXPECT_NEAR(battle->xuetiao_white_right->fillAmount(), c.expected, 1e-4);
    }
}

// Without a configuration the advert step calls back at once: the result screen opens at the
// first frame after the 1.5 s, with the dead fighter and this screen.
TEST_F(Battle, TheResultScreenOpensOneAndAHalfSecondsAfterADeath) {
    auto* battle = OpenAt(20002);
    ASSERT_NE(battle, nullptr);
    battle->UpdateDead(battle->monster.get());
    Advance(1.4);
    EXPECT_EQ(ui->Get<LW::UIGameOverPanel>(), nullptr);
    auto* result = WaitOpen<LW::UIGameOverPanel>();
    ASSERT_NE(result, nullptr);
    EXPECT_GE(gd::Time::time(), 1.5);
    EXPECT_EQ(result->actor.get(), battle->monster.get());
    EXPECT_EQ(result->scenePanel.get(), battle);
    EXPECT_FALSE(battle->Isinteraction_Show);
    EXPECT_EQ(battle->level_text->text(), "LV. 002");
}

TEST(LevelLabel, ThreeDigitsAtLeastAndTheSpanishAndPortuguesePrefix) {
    EXPECT_EQ(UIBattleScenePanel::LevelLabel(20001, false), "LV. 001");
    EXPECT_EQ(UIBattleScenePanel::LevelLabel(20012, true), "NVL. 012");
    EXPECT_EQ(UIBattleScenePanel::LevelLabel(21234, false), "LV. 1234");
}

}  // namespace
}  // namespace gdtest
