/*
 * Drives an interstitial slot against a scripted advert backend and compares what it reports to a
 * recording sink with what it answers its caller. A test builds the slot with Make, which starts
 * the first load, lets the scripted backend fill it, and calls Deliver so that the slot receives
 * the event. It then shows the advert and fires events on it in the same way. Taking the sink's
 * lines also empties it, so each comparison covers just what happened since the previous one.
 */
#include <gtest/gtest.h>

#include "services/InterstitialAdCom.h"
#include "services/SlotFixture.h"

namespace gdtest {
namespace {

using Lines = std::vector<std::string>;

class Interstitial : public SlotTest {
  protected:
    std::shared_ptr<LW::InterstitialAdCom> Make(std::vector<Candidate> candidates,
                                                int cacheCount = 1, bool enable = true) {
        return LW::MobileComponent::AddComponent<LW::InterstitialAdCom>(
            MakeSection<LW::Interaction>(std::move(candidates), cacheCount, enable), &sink);
    }
    std::function<void(bool)> Record() {
        return [this](bool v) { answers.push_back(v); };
    }
    std::vector<bool> answers;
};

TEST_F(Interstitial, AnEmptyBufferAnswersFalseAtOnce) {
    auto slot = Make({{"A"}});
    EXPECT_TRUE(Logged("插页广告初始化!"));
    EXPECT_EQ(sink.Take(),
              (Lines{"BCacheReq Interaction n0 A pA", "BPlaceReq Interaction n0 m1 A pA"}));
    slot->ShowAd(Record());
    // No Deliver comes before this check: with nothing buffered, the answer is given inside ShowAd
    // itself.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(Logged("插页广告缓存次数：1"));
    EXPECT_EQ(sink.Take(), (Lines{"BAdReq Interaction n0", "BAdError Interaction n0 e0 no ad"}));
}

TEST_F(Interstitial, AnswersTrueWhenClosedAndLoadsTheNextAtOnce) {
    auto slot = Make({{"A"}});
    auto ad = sdk->FillInterstitial();
    Deliver();
    EXPECT_EQ(sink.Take(),
              (Lines{"BCacheReq Interaction n0 A pA", "BPlaceReq Interaction n0 m1 A pA",
                     "BPlaceLoad Interaction c0 m0 A pA", "BCacheSucc Interaction A pA"}));
    slot->ShowAd(Record());
    EXPECT_EQ(ad->shows, 1);
    ad->Impression();
    Deliver();
    // An impression alone decides nothing; the caller waits until the advert is closed.
    EXPECT_TRUE(answers.empty());
    ad->Close();
    Deliver();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(sink.Take(),
              (Lines{"BAdReq Interaction n0", "BAdImp Interaction A c1 pA s0-300",
                     "BCacheReq Interaction n0 A pA", "BPlaceReq Interaction n0 m1 A pA"}));
    // This is the message the rewarded slot logs on closing, so an interstitial must not produce
    // it.
    EXPECT_FALSE(Logged("关闭激励广告!"));
}

TEST_F(Interstitial, AClickReportsThePlacementTheAdvertCameFrom) {
    // Both placements weigh the same, so 0.1 picks A for the first load and 0.9 picks B for the
    // top-up.
    Draws({0.1f, 0.9f});
    auto slot = Make({{"A", 1, 5}, {"B", 1, 5}});
    auto ad = sdk->FillInterstitial();
    Deliver();
    slot->ShowAd(Record());
    ad->Impression();
    Deliver();
    // While it is on screen, the sweep tops up from placement B.
    for (int i = 0; i < 5 * 30 + 2; ++i) {
        Frames(1);
        LW::MobileComponent::OnUpdate();
    }
    ASSERT_EQ(slot->adId, "B");
    sink.Take();
    ad->Click();
    Deliver();
    EXPECT_EQ(sink.Take(), (Lines{"BAdClick Interaction A c1 pB"}));
}

TEST_F(Interstitial, DisplayFailureAnswersFalse) {
    auto slot = Make({{"A"}});
    auto ad = sdk->FillInterstitial();
    Deliver();
    sink.Take();
    slot->ShowAd(Record());
    ad->FailShow({1, "gone"});
    ad->Close();  // stale after the failure answered: nothing more reaches the caller
    Deliver();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(sink.Only("BAdError"), (Lines{"BAdError Interaction n0 1 gone"}));
}

TEST_F(Interstitial, ADisabledSectionRequestsNothingAndAnswersFalse) {
    auto slot = Make({{"A"}}, 1, false);
    slot->ShowAd(Record());
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(sdk->loads().empty());
    // An enabled slot with an empty buffer reports BAdReq and BAdError; a disabled one reports
    // neither.
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_TRUE(Logged("Interaction: nothing to show, the section is disabled or missing"));
}

TEST_F(Interstitial, AContinuationThatAsksAgainGetsItsOwnAnswer) {
    auto slot = Make({{"A"}});
    std::vector<std::string> calls;
    slot->ShowAd([&](bool first) {
        calls.push_back(first ? "first true" : "first false");
        // This request arrives while the first callback is still running, so the slot must accept
        // a new callback in the middle of calling the old one.
        slot->ShowAd(
            [&](bool second) { calls.push_back(second ? "second true" : "second false"); });
    });
    EXPECT_EQ(calls, (Lines{"first false", "second false"}));
}

}  // namespace
}  // namespace gdtest
