/*
 * Drives the booted game's home screen through opening, wearing gear, tapping and starting, then
 * checks what the player sees and what the recording analytics, the log and the event bus
 * received. A test opens a visit with OpenHome, which closes an open one first and refreshes the
 * home and board pointers the assertions read. Recorded events and log lines pile up across visits
 * within a test, so loops and second visits clear them or count on the running total. Some effects
 * are checked right after the call and others after a few frames, so the frame steps between
 * assertions are part of what is tested.
 */
#include <gtest/gtest.h>

#include "framework/audio/AudioComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/device/Browser.h"
#include "platform/haptics/Haptics.h"
#include "screens/HomeFixture.h"
#include "screens/UIBattleScenePanel.h"

namespace hometest {
namespace {

class HomeScreen : public HomeTest {
  protected:
    // The launcher is set through a static call and the privacy test's lambda refers to locals of
    // that test, so it must not stay installed after the test ends.
    ~HomeScreen() override { gd::Browser::SetLauncher(nullptr); }
    // The texts of the floating prompts in view.
    std::vector<std::string> Prompts() {
        // A prompt that has floated away stays as an inactive child of the panel, so inactive
        // children are skipped. With no prompt panel open the list is empty.
        std::vector<std::string> out;
        if (auto* panel = ui()->Get<LW::UIGeneralPromptPanel>())
            for (int i = 0; i < panel->transform()->childCount(); ++i)
                if (gd::Transform* child = panel->transform()->GetChild(i);
                    child->gameObject()->activeSelf())
                    if (auto* text = child->gameObject()->GetComponentInChildren<gd::Text>())
                        out.push_back(text->text());
        return out;
    }
    // Puts the piece on without a pointer. The home screen must be open and resId must be on its
    // board, because ItemOf returns null for an id it does not find.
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
    // Each id has a fixed position by body part, so the arm piece 1003 stays third although it is
    // the second piece worn, and the bare parts hold "0". Comparing the whole list also proves
    // that the event was sent once.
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
    // Unlike the report, the map handed to the battle has no entries for bare parts.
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
        // Called directly rather than by tapping the button, so no gear has to be worn first.
        home->OpenGame();
        const bool asked = ordinal >= 4;
        // The log line says that the interstitial has finished playing. For 20003 it is absent and
        // StartLevel is already sent; for 20004 it is there and StartLevel follows one frame
        // later.
        EXPECT_EQ(Logged("插页广告播放完毕"), asked);
        EXPECT_EQ(Sent("StartLevel").size(), asked ? 0u : 1u)
            << "without an advert the battle starts at once";
        Frames(1);
        // The count is exact, so a start that went straight to the battle must not send a second
        // event on the next frame.
        EXPECT_EQ(Sent("StartLevel").size(), 1u);
    }
}

TEST_F(HomeScreen, ASecondStartWithinThirtySecondsOfAVisitSkipsTheAdvert) {
    ASSERT_NE(OpenHome(20005), nullptr);
    home->OpenGame();
    home->OpenGame();  // before the first advert's battle has started
    EXPECT_EQ(Count("插页广告播放完毕"), 1);
    // No frame has run since the first call, so this one event comes from the second start while
    // the first is still waiting for its frame.
    EXPECT_EQ(Sent("StartLevel").size(), 1u) << "the second start went straight to the battle";
    Frames(2);
    ASSERT_NE(OpenHome(20005), nullptr);  // a new visit may ask again
    home->OpenGame();
    // The log was not cleared, so 2 is the first visit's advert plus this one. Just a few frames
    // have passed, far less than thirty seconds, so it is the new visit that allows it.
    EXPECT_EQ(Count("插页广告播放完毕"), 2);
}

TEST_F(HomeScreen, TheSwitchesShowTheCurrentStateOnEveryVisit) {
    ASSERT_NE(OpenHome(), nullptr);
    // The switches are inverted: isOn false means that sound or vibration is enabled, and tapping
    // one to on reports "Off".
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

    // Cleared so that an event sent while the new visit sets its switches would show up in the
    // empty check below.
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

// The privacy page opens in the browser; without one to start, the floating prompt shows the
// page's address instead.
TEST_F(HomeScreen, ThePrivacyLinkOpensThePageOrShowsItsAddressAndClosesTheDropDown) {
    const std::string address = "http://127.0.0.1:8780/privacy_agreement.html";
    for (const bool browser : {true, false}) {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        std::vector<std::vector<std::string>> launched;
        gd::Browser::SetLauncher([&](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            // The return value tells the game whether a browser started; false leads to the
            // prompt. The attempt is recorded either way, so one launch is expected in both
            // passes.
            return browser;
        });
        ASSERT_NE(OpenHome(), nullptr);
        Tap("setting_On");
        EXPECT_FALSE(home->setOn_Btn->gameObject()->activeSelf());
        Tap("Privacy");
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", address}));
        EXPECT_FALSE(home->set_Template->gameObject()->activeSelf());
        EXPECT_TRUE(home->setOn_Btn->gameObject()->activeSelf());
        Frames(3);
        const std::vector<std::string> prompts = Prompts();
        EXPECT_EQ(prompts, browser ? std::vector<std::string>{} : std::vector{address});
        Advance(1.5);  // the prompt has floated away
    }
}

// The floating prompt rises and fades in a second, all of it inside the board, in ink on its
// cream plate at a size read at a glance.
TEST_F(HomeScreen, TheFloatingPromptStaysInsideTheBoard) {
    ASSERT_NE(OpenHome(), nullptr);
    ui()->Show<LW::UIGeneralPromptPanel>(std::string("Reward Video Not Available"));
    Frames(2);
    auto* panel = ui()->Get<LW::UIGeneralPromptPanel>();
    ASSERT_NE(panel, nullptr);
    gd::RectTransform* prompt = nullptr;
    for (int i = 0; i < panel->transform()->childCount(); ++i)
        if (gd::Transform* child = panel->transform()->GetChild(i);
            child->gameObject()->activeSelf())
            prompt = gd::RectTransform::Of(child);
    ASSERT_NE(prompt, nullptr);
    auto* text = prompt->GetComponentInChildren<gd::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->fontSize, 32);
    EXPECT_GT(text->outlineWidth, 0) << "ink on a cream rim, readable once the plate has faded";
    // This local hides the fixture's member of the same name, which is the board component and not
    // its rectangle.
    const gd::Rect board = home->GetObj<gd::RectTransform>("board")->worldRect();
    const float startY = prompt->worldRect().y;
    for (int frame = 0; frame < 28; ++frame) {
        const gd::Rect r = prompt->worldRect();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_GE(r.x, board.x);
        EXPECT_LE(r.x + r.width, board.x + board.width);
        // y grows upwards, so this is the bottom edge and the next check is the top one, the edge
        // a rising prompt would cross first.
        EXPECT_GE(r.y, board.y);
        EXPECT_LE(r.y + r.height, board.y + board.height);
        Frames(1);
    }
    EXPECT_GT(prompt->worldRect().y, startY + 80) << "it rises";
    Advance(0.3);
    EXPECT_FALSE(prompt->gameObject()->activeSelf()) << "and is gone after a second";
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
    // Lets the pulse move the button's scale away from one, so that the reset checked below is a
    // real change.
    Advance(0.5);
    // Deactivated instead of hidden through HideHome, which would clear the home pointer the
    // checks below read.
    home->gameObject()->SetActive(false);
    EXPECT_FALSE(home->start_Btn->interactable());
    EXPECT_EQ(home->start_Btn->transform()->localScale(), gd::Vector3::one());
    EXPECT_FALSE(home->start_green->gameObject()->activeSelf());
    // A tween still running would go on changing the scale that was just reset.
    EXPECT_FALSE(home->start_Btn_tweener->IsPlaying());
}

}  // namespace
}  // namespace hometest
