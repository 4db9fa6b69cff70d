#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "battle/ActorDressing.h"
#include "battle/FsmState.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "data/DataComponent.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"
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

// Each fighter wears, on every part, the piece it has there, and its own base skeleton's part
// elsewhere: nothing missing, nothing else. The pictures are compared with skeletons read afresh
// from the content, not with what the game cached.
TEST_F(Battle, BothFightersWearTheirGearOverTheirOwnBaseOutfit) {
    using Parts = std::map<std::string, std::string>;  // part -> side-view skeleton worn there
    struct Case {
        int level;
        std::string fighter, base;
        Parts worn;
    };
    const std::vector<Case> cases = {
        {20001, "Monster", "side_spine_monster_1", {{"head", "side_helm_pot"}}},
        {20002,
         "Monster",
         "side_spine_monster_1",
         {{"head", "side_helm_pot"}, {"arm", "side_glove_oven"}}},
        {20001, "Player", "side_spine_moster_1", {{"head", "side_cap_leather"}}},
    };
    auto read = [](const std::string& name) {
        auto asset = gd::SkeletonDataAsset::Load("Bundle/Spine/" + name + "/" + name +
                                                 "_SkeletonData.asset");
        return asset->GetSkeletonData();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fighter + " at level " + std::to_string(c.level));
        auto* battle = OpenAt(c.level);
        ASSERT_NE(battle, nullptr);
        LW::Actor* fighter = c.fighter == "Monster" ? static_cast<LW::Actor*>(battle->monster.get())
                                                    : battle->player.get();
        gd::Skeleton* sk = LW::ActorDressing::SkeletonOf(*fighter);
        ASSERT_NE(sk, nullptr);
        const auto base = read(c.base);
        ASSERT_TRUE(base);
        size_t entries = 0;
        for (const std::string part : {"head", "body", "arm", "leg"}) {
            auto it = c.worn.find(part);
            const auto from = it == c.worn.end() ? base : read(it->second);
            ASSERT_TRUE(from) << part;
            const gd::Skin* expected = from->FindSkin(part);
            ASSERT_NE(expected, nullptr) << from->name << " has no skin " << part;
            ASSERT_FALSE(expected->empty());
            for (const auto& [slot, names] : expected->entries())
                for (const auto& [name, attachment] : names) {
                    const auto& drawn = sk->skin().GetAttachment(slot, name);
                    EXPECT_TRUE(drawn && drawn->image == attachment->image)
                        << part << ": slot " << slot << " should show " << attachment->image
                        << ", shows " << (drawn ? drawn->image : std::string("nothing"));
                }
            entries += expected->size();
        }
        EXPECT_EQ(sk->skin().size(), entries) << "only the four parts are worn";
        ui->Hide<UIBattleScenePanel>();
        Frames(2);
    }
}

TEST(LevelLabel, ThreeDigitsAtLeastAndTheSpanishAndPortuguesePrefix) {
    EXPECT_EQ(UIBattleScenePanel::LevelLabel(20001, false), "LV. 001");
    EXPECT_EQ(UIBattleScenePanel::LevelLabel(20012, true), "NVL. 012");
    EXPECT_EQ(UIBattleScenePanel::LevelLabel(21234, false), "LV. 1234");
}

}  // namespace
}  // namespace gdtest
