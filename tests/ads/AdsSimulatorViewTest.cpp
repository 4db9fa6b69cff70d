#include <gtest/gtest.h>

#include "platform/ads/AdsSimulatorView.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestInput.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class SimulatorView : public GameTest {
  protected:
    SimulatorView() {
        gd::GameObject::Create("EventSystem")->AddComponent<gd::EventSystem>();
        gd::AdsSimulatorOptions options;
        options.workerThread = false;
        options.autoClose = false;
        options.defaults.latency = 0;
        options.defaults.countdown = 3;
        sim = std::make_shared<gd::AdsSimulator>(options);
        view = gd::AdsSimulatorView::Attach(sim);
    }
    std::shared_ptr<gd::AdsSimulator> sim;
    gd::AdsSimulatorView* view = nullptr;
};

TEST_F(SimulatorView, TheOverlayCountsDownGrantsTheRewardAndClosesByItsButton) {
    EXPECT_FALSE(view->overlay->activeSelf());
    EXPECT_FALSE(view->bannerStrip->activeSelf());
    std::shared_ptr<gd::RewardedAd> ad;
    sim->LoadRewarded("reward-main", [&](std::shared_ptr<gd::RewardedAd> a,
                                         std::optional<gd::AdError>) { ad = a; });
    Frames(1);
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->OnAdClicked.Add([&] { seen.push_back("clicked"); });
    ad->OnAdFullScreenContentClosed.Add([&] { seen.push_back("closed"); });
    ad->Show([&](gd::AdReward) { seen.push_back("reward"); });
    Frames(2);
    EXPECT_TRUE(view->overlay->activeSelf());
    EXPECT_NE(view->overlayLabel->text().find("reward-main"), std::string::npos);
    EXPECT_EQ(view->countdownLabel->text().rfind("Reward in ", 0), 0u)
        << view->countdownLabel->text();
    ASSERT_TRUE(gd::uitest::Tap(host, "OverlayLabel") || gd::uitest::Tap(host, "Overlay"));
    Advance(3.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "reward"}));
    EXPECT_TRUE(view->overlay->activeSelf());  // waits for its close button
    EXPECT_EQ(view->countdownLabel->text(), "Reward granted");
    ASSERT_TRUE(gd::uitest::Tap(host, "Close"));
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "reward", "closed"}));
    Frames(1);
    EXPECT_FALSE(view->overlay->activeSelf());
}

TEST_F(SimulatorView, TheBannerStripShowsWhileABannerIsUpAndReportsTaps) {
    auto banner = sim->CreateBanner("banner-main");
    int opened = 0;
    banner->OnAdFullScreenContentOpened.Add([&] { ++opened; });
    banner->LoadAd();
    Frames(2);
    EXPECT_TRUE(view->bannerStrip->activeSelf());
    EXPECT_EQ(view->bannerLabel->text(), "Advert - banner-main");
    // Drawn last (over the game), as a full-width strip along the bottom edge.
    gd::DrawList list;
    gd::DrawSources::Collect(list);
    ASSERT_FALSE(list.commands.empty());
    const int stripId = view->bannerStrip->GetInstanceID();
    const gd::DrawCommand* strip = nullptr;
    for (const auto& c : list.commands)
        if (c.sourceObjectId == stripId && !c.isText()) strip = &c;
    ASSERT_TRUE(strip);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : strip->vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(minX, 0, 0.5f);
    EXPECT_NEAR(maxX, 720, 0.5f);
    EXPECT_NEAR(minY, 0, 0.5f);
    EXPECT_NEAR(maxY, gd::AdsSimulatorView::kBannerHeight, 0.5f);
    EXPECT_EQ(list.commands.back().sourceObjectId,
              view->bannerLabel->gameObject()->GetInstanceID());
    ASSERT_TRUE(gd::uitest::Tap(host, "Banner"));
    EXPECT_EQ(opened, 1);
    banner->Destroy();
    Frames(1);
    EXPECT_FALSE(view->bannerStrip->activeSelf());
}

}  // namespace
}  // namespace gdtest
