/*
 * Pins down how two kinds of banner slot turn the events of SDK views into reported lines, and
 * when they replace a view. A test fixes the random draw where the choice matters, builds a slot
 * from a section, calls ShowAd and fires events on the views found in sdk->banners(). Deliver()
 * has to come between an event and the check of its effect. The lines gather in sink, and Take()
 * hands over those since the last call, so each comparison covers one stage. The timed kind fails
 * over and is renewed by OnUpdate, while the other keeps a single view.
 */
#include <gtest/gtest.h>

#include "services/AutoBannerViewCom.h"
#include "services/BannerViewCom.h"
#include "services/SlotFixture.h"

namespace gdtest {
namespace {

using Lines = std::vector<std::string>;

class TimedBanner : public SlotTest {
  protected:
    // The slot is added through MobileComponent, which is what lets the OnUpdate() call in Step()
    // reach it.
    std::shared_ptr<LW::BannerViewCom> Make(std::vector<Candidate> candidates, bool enable = true) {
        return LW::MobileComponent::AddComponent<LW::BannerViewCom>(
            MakeSection<LW::Banner>(std::move(candidates), 1, enable), &sink);
    }
    // Engine time moves one frame before each update, so the slot sees the frames one by one
    // instead of a single long jump.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            LW::MobileComponent::OnUpdate();
        }
    }
};

TEST_F(TimedBanner, FailsOverThenReportsTheImpressionOfTheSecondPlacement) {
    // With A and B still in play, 0.1 falls into the share of A. Once A has failed, B is the
    // single candidate left and is taken whatever the draw.
    Draws({0.1f});
    auto slot = Make({{"A"}, {"B"}});
    EXPECT_TRUE(Logged("Banner广告初始化!"));
    EXPECT_TRUE(sdk->banners().empty());  // nothing before the first show
    slot->ShowAd(nullptr);
    ASSERT_EQ(sdk->banners().size(), 1u);
    auto a = sdk->banners()[0];
    EXPECT_EQ(a->adUnitId(), "A");
    EXPECT_EQ(a->loads, 1);
    a->LoadFailed({3, "no fill"});
    Deliver();
    ASSERT_EQ(sdk->banners().size(), 2u);
    auto b = sdk->banners()[1];
    EXPECT_EQ(slot->Banner, b);
    EXPECT_TRUE(a->destroyed);
    // 0.8 s are 800 ms, which is why the impression line below ends in the bucket s300-1000.
    Advance(0.8);
    b->Loaded();
    b->Impression();
    Deliver();
    EXPECT_EQ(sink.Take(),
              (Lines{"BAdReq Banner n0", "BPlaceReq Banner n0 m0 A pA",
                     "BPlaceError Banner c0 m0 A pA 3 no fill n0", "BPlaceReq Banner n0 m0 B pB",
                     "BPlaceLoad Banner c0 m0 B pB", "BAdImp Banner B c0 pB s300-1000"}));
    EXPECT_TRUE(slot->networks().empty());  // the whole section is back in play
    b->Opened();
    Deliver();
    EXPECT_EQ(sink.Take(), (Lines{"BAdClick Banner B c0 pB"}));
}

TEST_F(TimedBanner, EveryPlacementFailingEndsInAnErrorUntilTheNextStep) {
    Draws({0.1f});
    auto slot = Make({{"A", 1, 30}, {"B", 1, 30}});
    slot->ShowAd(nullptr);
    sdk->banners()[0]->LoadFailed({3, "no fill"});
    Deliver();
    sdk->banners()[1]->LoadFailed({2, "offline"});
    Deliver();
    EXPECT_EQ(
        sink.Take(),
        (Lines{"BAdReq Banner n0", "BPlaceReq Banner n0 m0 A pA",
               "BPlaceError Banner c0 m0 A pA 3 no fill n0", "BPlaceReq Banner n0 m0 B pB",
               "BPlaceError Banner c0 m0 B pB 2 offline n0", "BAdError Banner n0 2 offline"}));
    // The second failure used up the section, so the slot reports BAdError and does not ask for a
    // third view at once.
    EXPECT_EQ(sdk->banners().size(), 2u);
    // 30 s counted at 30 frames a second make 900 frames. A thirtieth of a second has no exact
    // binary value, so the sum may end just short of 30, and the additional frame covers that.
    Step(30 * 30 + 1);
    EXPECT_EQ(sdk->banners().size(), 3u);
    EXPECT_EQ(sdk->banners()[2]->adUnitId(), "A");  // drawn from the whole section again
}

TEST_F(TimedBanner, IsReplacedEveryDurationWhetherOrNotItLoaded) {
    // Four frames a second make steps of 0.25 s, which add up without rounding. The 30 s are
    // therefore reached on frame 120 exactly: 119 frames change nothing and one more replaces the
    // view.
    host.engine().targetFrameRate(4);
    auto slot = Make({{"A", 1, 30}});
    slot->ShowAd(nullptr);
    Step(30 * 4 - 1);
    EXPECT_EQ(sdk->banners().size(), 1u);
    Step(1);
    ASSERT_EQ(sdk->banners().size(), 2u);
    EXPECT_TRUE(sdk->banners()[0]->destroyed);
    EXPECT_EQ(slot->Banner, sdk->banners()[1]);
    // A replacement counts as a new request, so one BAdReq belongs to the first show and one to
    // the renewal.
    EXPECT_EQ(sink.Only("BAdReq").size(), 2u);
    // Late events of the replaced view are dropped.
    sdk->banners()[0]->LoadFailed({3, "late"});
    Deliver();
    EXPECT_EQ(sdk->banners().size(), 2u);
    EXPECT_TRUE(sink.Only("BPlaceError").empty());

    // Dispose destroys the current view, clears Banner and ends the renewal: 31 * 4 = 124 frames
    // are more than the 120 that replaced the view above.
    slot->Dispose();
    EXPECT_TRUE(sdk->banners()[1]->destroyed);
    EXPECT_EQ(slot->Banner, nullptr);
    Step(31 * 4);
    EXPECT_EQ(sdk->banners().size(), 2u);
}

// The show stops before a request is reported, so there is neither a view nor a BAdReq line, just
// the log entry.
TEST_F(TimedBanner, ADisabledSectionShowsNothing) {
    auto slot = Make({{"A"}}, false);
    slot->ShowAd(nullptr);
    Step(5);
    EXPECT_TRUE(sdk->banners().empty());
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_TRUE(Logged("Banner: nothing to show, the section is disabled or missing"));
}

class SelfRefreshingBanner : public SlotTest {};

TEST_F(SelfRefreshingBanner, ReportsEachLoadResultAndNeverFailsOver) {
    Draws({0.1f});
    auto slot = LW::MobileComponent::AddComponent<LW::AutoBannerViewCom>(
        MakeSection<LW::AutoBanner>({{"A"}, {"B"}}), &sink);
    EXPECT_TRUE(Logged("AutoBanner广告初始化!"));
    // The 2.5 s pass before ShowAd and the load follows at once, yet the impression is reported as
    // s2000-5000. The latency here thus includes time from before the show.
    Advance(2.5);
    slot->ShowAd(nullptr);
    EXPECT_TRUE(sink.lines.empty());  // nothing at the request
    ASSERT_EQ(sdk->banners().size(), 1u);
    auto view = sdk->banners()[0];
    EXPECT_EQ(slot->banner, view);
    view->Loaded();
    Deliver();
    EXPECT_EQ(sink.Take(),
              (Lines{"BAdReq Banner n0", "BPlaceReq Banner n0 m0 A pA",
                     "BPlaceLoad Banner c0 m0 A pA", "BAdImp Banner A c0 pA s2000-5000"}));
    view->LoadFailed({3, "no fill"});  // a refresh the SDK made by itself
    view->Impression();                // reports nothing
    Deliver();
    EXPECT_EQ(sink.Take(), (Lines{"BAdReq Banner n0", "BPlaceReq Banner n0 m0 A pA",
                                  "BPlaceError Banner c0 m0 A pA 3 no fill n0",
                                  "BAdError Banner n0 3 no fill"}));
    // The failed refresh took no candidate out and made no new view, unlike a failure in the timed
    // slot.
    EXPECT_EQ(slot->networks().size(), 2u);
    EXPECT_EQ(sdk->banners().size(), 1u);
    view->Opened();
    Deliver();
    EXPECT_EQ(sink.Take(), (Lines{"BAdClick Banner A c0 pA"}));
    for (int i = 0; i < 100; ++i) LW::MobileComponent::OnUpdate();  // no timed step
    EXPECT_EQ(sdk->banners().size(), 1u);

    slot->Dispose();
    EXPECT_TRUE(view->destroyed);
    // An event that arrives after Dispose must not produce any line.
    view->Loaded();
    Deliver();
    EXPECT_TRUE(sink.lines.empty());
}

}  // namespace
}  // namespace gdtest
