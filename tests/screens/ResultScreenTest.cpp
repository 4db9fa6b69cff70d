#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/Monster.h"
#include "battle/Player.h"
#include "data/DataComponent.h"
#include "data/DataConfig.h"
#include "data/StandaloneSaveManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "screens/ScreensFixture.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"

namespace gdtest {
namespace {

using LW::UIGameOverPanel;
using ::testing::ElementsAre;
using ::testing::Pair;

class Result : public ScreensTest {
  protected:
    Result() {
        gd::AudioDevice::Use(audio);
        // Events are sent as once the analytics check has answered (it never does here).
        LW::GameEntity::Google()->IsFireBase = true;
        data()->mDataGame.NoviceGuide = 1;
    }
    static LW::DataComponent* data() { return LW::GameEntity::Data(); }

    // A battle at `level` whose `loser` ("Player" or "Monster") has just died.
    UIGameOverPanel* ResultAt(int level, const std::string& loser) {
        data()->mDataGame.Level = level;
        ui->Show<LW::UIBattleScenePanel>(std::map<std::string, int>{{"leg", 1004}, {"head", 1001}});
        battle = WaitOpen<LW::UIBattleScenePanel>();
        if (!battle) return nullptr;
        ui->Hide<LW::UIDialogSystemPanel>();
        LW::Actor* dead = loser == "Player" ? static_cast<LW::Actor*>(battle->player.get())
                                            : battle->monster.get();
        battle->UpdateDead(dead);
        Advance(1.5);
        return WaitOpen<UIGameOverPanel>();
    }
    std::vector<gd::RecordingAnalytics::Event> Ended() const {
        std::vector<gd::RecordingAnalytics::Event> out;
        for (const auto& e : analytics->events)
            if (e.name == "EndLevel") out.push_back(e);
        return out;
    }

    std::shared_ptr<gd::RecordingAudioBackend> audio =
        std::make_shared<gd::RecordingAudioBackend>();
    LW::UIBattleScenePanel* battle = nullptr;
};

TEST_F(Result, AWinOrALossShowsItsBannerPlaysItsSoundAndReportsEndLevel) {
    struct Case {
        const char* loser;
        bool win;
        const char* sound;
        const char* gameover;
    };
    for (const Case c :
         {Case{"Monster", true, "win.wav", "win"}, Case{"Player", false, "lose.wav", "lose"}}) {
        SCOPED_TRACE(c.loser);
        analytics->events.clear();
        auto* result = ResultAt(20002, c.loser);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->win_tog->isOn(), c.win);
        EXPECT_EQ(result->lose_tog->isOn(), !c.win);
        EXPECT_EQ(audio->Plays(c.sound).size(), 1u);
        auto ended = Ended();
        ASSERT_EQ(ended.size(), 1u);
        // Two pieces worn, reported head first; the other two ids are "0".
        EXPECT_THAT(ended[0].parameters,
                    ElementsAre(Pair("gameover", c.gameover), Pair("level", "20002"),
                                Pair("equipid_1", "1001"), Pair("equipid_2", "1004"),
                                Pair("equipid_3", "0"), Pair("equipid_4", "0")));
        // The home button appears 1 s later, over 0.5 s; it cannot be pressed before.
        EXPECT_EQ(result->home_btn->transform()->localScale().x, 0.0f);
        Advance(1.6);
        EXPECT_FLOAT_EQ(result->home_btn->transform()->localScale().x, 1.0f);
        ui->Hide<UIGameOverPanel>();
        ui->Hide<LW::UIBattleScenePanel>();
        Frames(2);
        audio->ClearHistory();
    }
}

// The award of the level is shown on its glow; a level without one shows neither.
TEST_F(Result, TheLevelsAwardIsShownAndALevelWithoutOneShowsNoGlow) {
    auto* result = ResultAt(20001, "Monster");
    ASSERT_NE(result, nullptr);
    const LW::monsterData* row = data()->MonsterData.Find(20001);
    ASSERT_TRUE(row && row->get_res_id != 0);
    Frames(3);
    EXPECT_EQ(result->equipLight->localScale().x, 1.0f);
    EXPECT_TRUE(result->equip->gameObject()->activeSelf());
    EXPECT_EQ(result->equip->sprite(),
              "Bundle/Equip/" + data()->ResData.Find(row->get_res_id)->icon_na + ".png");
    ui->Hide<UIGameOverPanel>();
    ui->Hide<LW::UIBattleScenePanel>();
    Frames(2);

    int bare = 0;
    for (const auto& m : data()->MonsterData)
        if (m.get_res_id == 0) {
            bare = m.level_id;
            break;
        }
    ASSERT_NE(bare, 0) << "the shipped monster table has a level without an award";
    result = ResultAt(bare, "Monster");
    ASSERT_NE(result, nullptr);
    Frames(3);
    EXPECT_EQ(result->equipLight->localScale().x, 0.0f);
    EXPECT_FALSE(result->equip->gameObject()->activeInHierarchy());
}

// A lost battle shows the award it did not win: greyed, without its glow, at rest; a won one
// glows, white, and pulses.
TEST_F(Result, ALossShowsTheAwardDimmedAndAWinShowsItGlowing) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        auto* result = ResultAt(20001, win ? "Monster" : "Player");
        ASSERT_NE(result, nullptr);
        Frames(3);
        EXPECT_TRUE(result->equip->gameObject()->activeInHierarchy());
        EXPECT_GT(result->equip->transform()->lossyScale().x, 1.0f) << "the award is in view";
        EXPECT_EQ(result->equipLight->GetComponent<gd::Image>()->enabled(), win) << "its glow";
        const gd::Color tint = result->equip->color();
        EXPECT_EQ(tint == gd::Color::white(), win);
        if (!win) {
            EXPECT_LT(tint.r + tint.g + tint.b, 1.5f);
        }
        const float before = result->equip->transform()->localScale().x;
        Advance(0.25);
        const float after = result->equip->transform()->localScale().x;
        EXPECT_EQ(before != after, win) << "only a won award pulses";
        ui->Hide<UIGameOverPanel>();
        ui->Hide<LW::UIBattleScenePanel>();
        Frames(2);
    }
}

// Home: a loss advances the level like a win, the level is saved, the post-battle story of the
// new ordinal is asked for, the home screen comes back, and both battle screens go 0.5 s later.
// On the last level the level stays.
TEST_F(Result, TheHomeButtonAdvancesTheLevelAfterALossTooExceptOnTheLastLevel) {
    const int last = 20000 + data()->MonsterData.Count();
    struct Case {
        int level, expected;
    };
    for (const Case c : {Case{20001, 20002}, Case{last, last}}) {
        SCOPED_TRACE(c.level);
        LW::StandaloneSaveManager manager;
        manager.Delete(LW::DataConfig::Game_Data());
        auto* result = ResultAt(c.level, "Player");
        ASSERT_NE(result, nullptr);
        Advance(1.6);
        ASSERT_TRUE(gd::pointer::Tap(host, "home_btn"));
        EXPECT_EQ(data()->ChangeLevel(), c.expected);
        // Advancing saves at once; staying on the last level writes nothing.
        if (c.expected != c.level) {
            auto saved = manager.BinaryDeserialize(LW::DataConfig::Game_Data());
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->Level, c.expected);
        } else {
            EXPECT_FALSE(manager.FileExists(LW::DataConfig::Game_Data()));
        }
        EXPECT_EQ(result->transform()->localScale().x, 0.0f);
        auto* story = WaitOpen<LW::UIDialogSystemPanel>();
        if (story) {
            EXPECT_EQ(story->storyType, 40002);
            EXPECT_EQ(story->levelID, c.expected % 20000);
        }
        EXPECT_NE(ui->Get<LW::UIPlayerModelInfoPanel>(), nullptr);
        Advance(0.6);
        EXPECT_EQ(ui->Get<UIGameOverPanel>(), nullptr);
        EXPECT_EQ(ui->Get<LW::UIBattleScenePanel>(), nullptr);
        ui->Hide<LW::UIDialogSystemPanel>();
        ui->Hide<LW::UIPlayerModelInfoPanel>();
        Frames(2);
    }
}

}  // namespace
}  // namespace gdtest
