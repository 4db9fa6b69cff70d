#include <gtest/gtest.h>

#include "framework/audio/AudioComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "platform/device/Browser.h"
#include "platform/haptics/Haptics.h"
#include "screens/HomeFixture.h"
#include "screens/UIBattleScenePanel.h"

namespace hometest {
namespace {

class HomeScreen : public HomeTest {
  protected:
    ~HomeScreen() override { gd::Browser::SetLauncher(nullptr); }
    void Wear(int resId) {
        ItemOf(resId)->AutoEquipMent();
        Frames(1);
    }
};

TEST_F(HomeScreen, StartReportsTheWornGearWithBarePartsAsZero) {
    SetBoard(FreeRows(14));
    ASSERT_NE(OpenHome(), nullptr);
    int started = 0;
    LW::GameEntity::Event()->Add(LW::EventId::StartGame(), [&] { ++started; });
    Wear(1001);  // head
    Wear(1003);  // arm
    ASSERT_TRUE(home->start_Btn->interactable());
    Tap("start_Btn");
    EXPECT_EQ(Sent("StartLevel"), (std::vector<gd::AnalyticsParameters>{{{"level", "20001"},
                                                                         {"equipid_1", "1001"},
                                                                         {"equipid_2", "0"},
                                                                         {"equipid_3", "1003"},
                                                                         {"equipid_4", "0"}}}));
    EXPECT_EQ(started, 1);
    Frames(2);
    EXPECT_EQ(ui()->Get<LW::UIPlayerModelInfoPanel>(), nullptr) << "the home screen is gone";
    auto* battle = ui()->Get<LW::UIBattleScenePanel>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->equipID, (std::map<std::string, int>{{"head", 1001}, {"arm", 1003}}));
}

// From level ordinal 4 on, a start asks for an interstitial first (without a configuration
// it is over at once, and the battle starts at the next frame); before that never.
TEST_F(HomeScreen, OrdinalsOneToThreeNeverAskForAnAdvert) {
    for (int ordinal : {1, 2, 3, 4}) {
        SCOPED_TRACE("ordinal " + std::to_string(ordinal));
        log->Clear();
        analytics->events.clear();
        ASSERT_NE(OpenHome(20000 + ordinal), nullptr);
        home->OpenGame();
        const bool asked = ordinal >= 4;
        EXPECT_EQ(Logged("插页广告播放完毕"), asked);
        EXPECT_EQ(Sent("StartLevel").size(), asked ? 0u : 1u)
            << "without an advert the battle starts at once";
        Frames(1);
        EXPECT_EQ(Sent("StartLevel").size(), 1u);
    }
}

TEST_F(HomeScreen, ASecondStartWithinThirtySecondsOfAVisitSkipsTheAdvert) {
    ASSERT_NE(OpenHome(20005), nullptr);
    home->OpenGame();
    home->OpenGame();  // before the first advert's battle has started
    EXPECT_EQ(Count("插页广告播放完毕"), 1);
    EXPECT_EQ(Sent("StartLevel").size(), 1u) << "the second start went straight to the battle";
    Frames(2);
    ASSERT_NE(OpenHome(20005), nullptr);  // a new visit may ask again
    home->OpenGame();
    EXPECT_EQ(Count("插页广告播放完毕"), 2);
}

TEST_F(HomeScreen, TheSwitchesShowTheCurrentStateOnEveryVisit) {
    ASSERT_NE(OpenHome(), nullptr);
    EXPECT_FALSE(home->Audio->isOn());
    EXPECT_FALSE(home->Vibration->isOn());
    Tap("setting_On");
    EXPECT_TRUE(home->set_Template->gameObject()->activeSelf());
    Tap("Audio");
    Tap("Vibration");
    EXPECT_EQ(Sent("EffectCheck"), (std::vector<gd::AnalyticsParameters>{{{"status", "Off"}}}));
    EXPECT_EQ(Sent("VibrationCheck"), (std::vector<gd::AnalyticsParameters>{{{"status", "Off"}}}));
    auto* audioComponent = LW::GameEntity::Audio();
    EXPECT_TRUE(audioComponent->SPlayer->SoundStoped);
    EXPECT_TRUE(audioComponent->MPlayer->MusicStoped);
    EXPECT_FALSE(gd::Haptics::hapticsEnabled());

    analytics->events.clear();
    ASSERT_NE(OpenHome(), nullptr);
    EXPECT_TRUE(home->Audio->isOn()) << "sound is off, and the switch says so";
    EXPECT_TRUE(home->Vibration->isOn());
    EXPECT_TRUE(analytics->events.empty()) << "showing the state runs no handler";
    EXPECT_TRUE(audioComponent->SPlayer->SoundStoped);

    Tap("setting_On");
    Tap("Audio");
    EXPECT_EQ(Sent("EffectCheck"), (std::vector<gd::AnalyticsParameters>{{{"status", "On"}}}));
    EXPECT_FALSE(audioComponent->SPlayer->SoundStoped);
}

TEST_F(HomeScreen, ThePrivacyLinkOpensThePageAndClosesTheDropDown) {
    std::vector<std::vector<std::string>> launched;
    gd::Browser::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    ASSERT_NE(OpenHome(), nullptr);
    Tap("setting_On");
    EXPECT_FALSE(home->setOn_Btn->gameObject()->activeSelf());
    Tap("Privacy");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{
                               "xdg-open", "http://127.0.0.1:8780/privacy_agreement.html"}));
    EXPECT_FALSE(home->set_Template->gameObject()->activeSelf());
    EXPECT_TRUE(home->setOn_Btn->gameObject()->activeSelf());
}

TEST_F(HomeScreen, TheLevelLabelShowsTheOrdinalInThreeDigits) {
    for (auto [level, label] :
         {std::pair{20001, "LV. 001"}, {20012, "LV. 012"}, {20123, "LV. 123"}}) {
        ASSERT_NE(OpenHome(level), nullptr);
        EXPECT_EQ(home->level_text->text(), label);
    }
}

TEST_F(HomeScreen, LeavingDisablesTheStartAgain) {
    SetBoard(FreeRows(14));
    ASSERT_NE(OpenHome(), nullptr);
    Wear(1001);
    Advance(0.5);
    home->gameObject()->SetActive(false);
    EXPECT_FALSE(home->start_Btn->interactable());
    EXPECT_EQ(home->start_Btn->transform()->localScale(), gd::Vector3::one());
    EXPECT_FALSE(home->start_green->gameObject()->activeSelf());
    EXPECT_FALSE(home->start_Btn_tweener->IsPlaying());
}

}  // namespace
}  // namespace hometest
