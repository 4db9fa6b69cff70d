#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/scene/SceneComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UILoadingPanel.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class StartUp : public GameTest {
  protected:
    std::shared_ptr<gd::RecordingAnalytics> analytics = std::make_shared<gd::RecordingAnalytics>();
    StartUp() { gd::Analytics::SetBackend(analytics); }
};

// From launch to the game scene: the analytics check answers, the switch shows the loading
// bar counting 1..100 on successive frames, the panel goes 0.5 s after it is full, then
// "intergame" is sent.
TEST_F(StartUp, TheLoadingBarCountsEveryPercentThenTheGameSceneOpens) {
    LW::InIt::Main();
    auto* ui = LW::GameEntity::UI();
    std::vector<int> shown;
    int fullAtFrame = -1, hiddenAtFrame = -1;
    for (int frame = 0; frame < 200 && hiddenAtFrame < 0; ++frame) {
        Frames(1);
        if (auto* panel = ui->Get<LW::UILoadingPanel>()) {
            const int percent = static_cast<int>(panel->BarVaule->fillAmount() * 100 + 0.5f);
            if (shown.empty() || shown.back() != percent) shown.push_back(percent);
            if (percent == 100 && fullAtFrame < 0) fullAtFrame = frame;
        } else if (fullAtFrame >= 0) {
            hiddenAtFrame = frame;
        }
    }
    ASSERT_EQ(shown.size(), 101u);  // 0 when it opens, then every value to 100
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(shown[static_cast<size_t>(i)], i);
    // The frame that shows 100 is waited out, then 0.5 s (15 frames at 30 a second).
    EXPECT_EQ(hiddenAtFrame - fullAtFrame, 16);
    EXPECT_NE(host.engine().FindScene("Game"), nullptr);
    EXPECT_EQ(LW::GameEntity::Scene()->CurScene, LW::SceneType::ST_GAME);
    // The advert slots report too (events "B..."); the scene switch sends these two.
    std::vector<std::string> sceneEvents;
    for (const auto& name : analytics->Names())
        if (name.rfind("B", 0) != 0) sceneEvents.push_back(name);
    EXPECT_THAT(sceneEvents, ::testing::ElementsAre("loadgame", "intergame"));
    EXPECT_TRUE(Logged("Analytics->loadgame"));
}

TEST_F(StartUp, AnUnavailableAnalyticsServiceStillReachesTheGameSceneAndSendsNothing) {
    analytics->status = gd::DependencyStatus::UnavailableMissing;
    LW::InIt::Main();
    Advance(6);
    EXPECT_NE(host.engine().FindScene("Game"), nullptr);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(Logged("analytics unavailable"));
}

TEST_F(StartUp, ServiceCallsWithoutAConfiguration) {
    analytics->answer = false;  // the check has not answered yet
    LW::InIt::Main();
    Frames(2);
    auto* google = LW::GameEntity::Google();
    google->AnalyticsLogEvent("loadgame");
    EXPECT_TRUE(Logged("Analytics->loadgame"));
    EXPECT_TRUE(analytics->events.empty());
    int ran = 0;
    google->interaction_Show([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    bool rewarded = false;
    google->reward_Show([&](bool) { rewarded = true; });
    Advance(1);
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(google->OpenReview().valid());
}

TEST_F(StartUp, TheContinuationRunsAfterThePanelHidesAndBeforeIntergame) {
    LW::InIt::Main();
    Advance(6);  // the start-up switch is over
    analytics->events.clear();
    bool ran = false;
    LW::GameEntity::Scene()->LoadScene(LW::SceneType::ST_MENU, [&] {
        ran = true;
        EXPECT_EQ(LW::GameEntity::UI()->Get<LW::UILoadingPanel>(), nullptr);
        EXPECT_THAT(analytics->Names(), ::testing::ElementsAre("loadgame"));
    });
    Advance(6);
    EXPECT_TRUE(ran);
    EXPECT_THAT(analytics->Names(), ::testing::ElementsAre("loadgame", "intergame"));
}

TEST_F(StartUp, AMissingSceneNameIsLoggedAndNothingSwitches) {
    LW::InIt::Main();
    LW::GameEntity::Scene()->LoadScene(static_cast<LW::SceneType>(2), [] { FAIL(); });
    EXPECT_TRUE(Logged("加载目标场景失败，名称为空!"));
    EXPECT_EQ(LW::SceneConstant::GetNameWithType(LW::SceneType::ST_GAME), "Game");
    EXPECT_EQ(LW::SceneConstant::GetNameWithType(LW::SceneType::ST_MENU), "Menu");
}

}  // namespace
}  // namespace gdtest
