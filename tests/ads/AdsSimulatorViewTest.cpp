/*
 * Checks the on-screen side of the advert simulator: the full-screen card with its countdown and
 * close button, and the banner strip. A test loads and shows adverts on the simulator, runs frames
 * so that the attached view follows its state, and then reads the labels, the active flags and the
 * draw list. Taps go in by object name through the pointer helpers and must come back as advert
 * events, which ties both directions together.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdsSimulatorView.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/Text.h"
#include "support/DrawnBox.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

// Sets up one simulator with its view. Latency 0 delivers a load on the next frame, a countdown of
// 3 s keeps the sums short, and with autoClose off an advert stays up until its button is tapped.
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
        // Attach returns a plain pointer, so the fixture only looks at the view and does not own
        // it.
        view = gd::AdsSimulatorView::Attach(sim);
    }
    // An advert of the placement as the simulator hands it over (on the next frame); null if
    // it did not.
    std::shared_ptr<gd::RewardedAd> LoadedRewarded(const char* placement) {
        std::shared_ptr<gd::RewardedAd> ad;
        sim->LoadRewarded(placement, [&](std::shared_ptr<gd::RewardedAd> a,
                                         std::optional<gd::AdError>) { ad = a; });
        Frames(1);
        return ad;
    }
    std::shared_ptr<gd::InterstitialAd> LoadedInterstitial(const char* placement) {
        std::shared_ptr<gd::InterstitialAd> ad;
        sim->LoadInterstitial(placement, [&](std::shared_ptr<gd::InterstitialAd> a,
                                             std::optional<gd::AdError>) { ad = a; });
        Frames(1);
        return ad;
    }

    std::shared_ptr<gd::AdsSimulator> sim;
    gd::AdsSimulatorView* view = nullptr;
};

using Box = gdtest::DrawnBox;

// Where this frame draws the object's own pictures (not its text), in reference units.
Box Drawn(const gd::GameObject* go) {
    // Collects a fresh draw list and keeps the commands carrying this object's id. Children have
    // ids of their own and are left out, and an object that draws nothing gives an empty box,
    // which callers check first.
    gd::DrawList list;
    gd::DrawSources::Collect(list);
    Box b;
    for (const auto& c : list.commands)
        if (c.sourceObjectId == go->GetInstanceID() && !c.isText()) b.Add(c);
    return b;
}

TEST_F(SimulatorView, TheOverlayCountsDownGrantsTheRewardAndClosesByItsButton) {
    // Both parts exist from the start but stay inactive until the simulator has something to show.
    EXPECT_FALSE(view->overlay->activeSelf());
    EXPECT_FALSE(view->bannerStrip->activeSelf());
    auto ad = LoadedRewarded("reward-main");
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
    // Either name will do, depending on which object takes the tap. The second is tried only if
    // the first one missed, so "clicked" is still reported once.
    ASSERT_TRUE(gd::pointer::Tap(host, "OverlayLabel") || gd::pointer::Tap(host, "Overlay"));
    // Passes the 3 s countdown: the reward is granted by time, the close is not.
    Advance(3.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "reward"}));
    EXPECT_TRUE(view->overlay->activeSelf());  // waits for its close button
    EXPECT_EQ(view->countdownLabel->text(), "Reward granted");
    ASSERT_TRUE(gd::pointer::Tap(host, "Close"));
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "reward", "closed"}));
    // The close event came with the tap itself; the view gets a frame before its overlay is
    // expected to be hidden.
    Frames(1);
    EXPECT_FALSE(view->overlay->activeSelf());
}

TEST_F(SimulatorView, AnInterstitialsCardNamesItCountsDownAndWaitsForItsCloseButton) {
    auto ad = LoadedInterstitial("interaction-main");
    ASSERT_TRUE(ad);
    bool closed = false;
    ad->OnAdFullScreenContentClosed.Add([&] { closed = true; });
    ad->Show();
    Frames(2);
    ASSERT_TRUE(view->overlay->activeSelf());
    EXPECT_EQ(view->titleLabel->text(), "Advert");
    EXPECT_EQ(view->overlayLabel->text(), "interaction-main");
    // This simulator waits for the button once the time is up, so it does not promise to close.
    EXPECT_EQ(view->countdownLabel->text(), "Ends in 3");
    // The bar shows the share of time left, so it is nearly full two frames after Show.
    EXPECT_GT(view->countdownFill->fillAmount(), 0.9f);

    // The card and its close button in the game's pictures, on the screen, the button on the
    // card's upper right corner.
    EXPECT_EQ(view->card->GetComponent<gd::Image>()->sprite(), gd::AdsSimulatorView::kCardPicture);
    EXPECT_EQ(view->closeButton->GetComponent<gd::Image>()->sprite(),
              gd::AdsSimulatorView::kClosePicture);
    // Measured apart by object id, so that the button's box can be compared with the card's.
    const Box card = Drawn(view->card.get()), close = Drawn(view->closeButton.get());
    ASSERT_FALSE(card.empty());
    ASSERT_FALSE(close.empty());
    // The screen is 720 x 1280 reference units with y growing upwards. The card starts above the
    // height of the banner strip, and the button must not run over the right or top edge.
    EXPECT_GE(card.minX, 0);
    EXPECT_LE(card.maxX, 720);
    EXPECT_GE(card.minY, gd::AdsSimulatorView::kBannerHeight);
    EXPECT_LE(close.maxY, 1280);
    EXPECT_LE(close.maxX, 720);
    // The card's right edge runs through the button, and so does its top edge on the next line:
    // the button sits across the corner and not beside it.
    EXPECT_TRUE(close.minX < card.maxX && card.maxX < close.maxX);
    EXPECT_TRUE(close.minY < card.maxY && card.maxY < close.maxY);

    // Half of the 3 s is gone: about 1.5 s remain, which the label rounds up to 2 while the bar
    // stands near 0.5.
    Advance(1.5);
    EXPECT_EQ(view->countdownLabel->text(), "Ends in 2");
    EXPECT_NEAR(view->countdownFill->fillAmount(), 0.5f, 0.1f);
    // Now 3.2 s in, past the end, yet closed must still be false because only the button ends this
    // advert.
    Advance(1.7);
    EXPECT_EQ(view->countdownLabel->text(), "") << "empty once over: scripts wait for that";
    EXPECT_FALSE(view->countdownBar->activeSelf());
    EXPECT_EQ(view->hintLabel->text(), "Close it to go back to the game");
    EXPECT_TRUE(view->overlay->activeSelf());
    EXPECT_FALSE(closed);
    ASSERT_TRUE(gd::pointer::Tap(host, "Close"));
    EXPECT_TRUE(closed);
    Frames(1);
    EXPECT_FALSE(view->overlay->activeSelf());
}

// Closing is allowed all along: early, a rewarded advert closes without its reward.
TEST_F(SimulatorView, TheCloseButtonEndsARewardedAdvertEarlyWithoutItsReward) {
    auto ad = LoadedRewarded("reward-main");
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentClosed.Add([&] { seen.push_back("closed"); });
    ad->Show([&](gd::AdReward) { seen.push_back("reward"); });
    Advance(1.5);
    EXPECT_EQ(view->titleLabel->text(), "Rewarded advert");
    EXPECT_EQ(view->countdownLabel->text(), "Reward in 2");
    EXPECT_EQ(view->hintLabel->text(), "Closing it now gives no reward");
    ASSERT_TRUE(view->closeButton->activeInHierarchy());
    ASSERT_TRUE(gd::pointer::Tap(host, "Close"));
    // Goes on to 4.5 s, past the moment the 3 s countdown would have ended, so a reward granted
    // after the close would be caught.
    Advance(3);
    EXPECT_EQ(seen, std::vector<std::string>{"closed"});
    EXPECT_FALSE(view->overlay->activeSelf());
}

// Content without the game's pictures (another game's, a bare folder) still gets a usable card:
// the same parts in plain colours, the close button marked with an X.
TEST_F(SimulatorView, WithoutTheGamesPicturesTheCardIsDrawnInPlainColours) {
    // The size lookup is set by a static call, so it reports no size for any picture only while
    // the second view is built. The line after Attach puts the PNG reader back before anything is
    // checked.
    gd::Image::SpriteSizes([](const std::string&) { return std::optional<gd::Vector2>(); });
    auto* bare = gd::AdsSimulatorView::Attach(sim);
    gd::Image::SpriteSizes([](const std::string& a) { return gd::Image::ReadPngSize(a); });
    // An empty sprite name is how an Image without a picture shows here; card, button and
    // countdown bar must all have fallen back to it.
    for (auto* go : {bare->card.get(), bare->closeButton.get(), bare->countdownBar.get()})
        EXPECT_EQ(go->GetComponent<gd::Image>()->sprite(), "") << go->name();
    auto* x = bare->closeButton->transform()->Find("CloseLabel");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->gameObject()->GetComponent<gd::Text>()->text(), "X");
    EXPECT_TRUE(bare->card->transform()->Find("Header")) << "the title still has its band";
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
    // Runs through the whole list and keeps the last match, leaving out text so that only the
    // strip's own picture is measured.
    for (const auto& c : list.commands)
        if (c.sourceObjectId == stripId && !c.isText()) strip = &c;
    ASSERT_TRUE(strip);
    // Starts beyond any screen coordinate, so the first vertex replaces all four limits.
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
    // The label is the very last thing drawn, so nothing of the game can cover the strip's text.
    EXPECT_EQ(list.commands.back().sourceObjectId,
              view->bannerLabel->gameObject()->GetInstanceID());
    ASSERT_TRUE(gd::pointer::Tap(host, "Banner"));
    EXPECT_EQ(opened, 1);
    // Destroy takes effect on the simulator; the view needs the following frame to hide its strip.
    banner->Destroy();
    Frames(1);
    EXPECT_FALSE(view->bannerStrip->activeSelf());
}

}  // namespace
}  // namespace gdtest
