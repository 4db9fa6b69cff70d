/*
 * Takes a rewarded slot through loading, buffering, showing, reward, failure, expiry and removal
 * against a scripted advert backend. Make creates the slot, which requests its first advert at
 * once if its section allows it; Ready also fills that request and leaves one advert buffered.
 * Events fired on the backend or on an advert wait until Deliver brings them to the slot on the
 * main thread. The tests then compare the sink's lines, the answers given to the caller and the
 * loads the backend saw. Periodic sweeps happen only where a test calls MobileComponent::OnUpdate
 * itself.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "services/RewardedAdCom.h"
#include "services/SlotFixture.h"

namespace gdtest {
namespace {

using Lines = std::vector<std::string>;

class Rewarded : public SlotTest {
  protected:
    std::shared_ptr<LW::RewardedAdCom> Make(std::vector<Candidate> candidates, int cacheCount = 1,
                                            bool enable = true) {
        return LW::MobileComponent::AddComponent<LW::RewardedAdCom>(
            MakeSection<LW::Reward>(std::move(candidates), cacheCount, enable), &sink);
    }
    // A slot with one advert of placement "A" in its buffer.
    std::shared_ptr<LW::RewardedAdCom> Ready() {
        auto slot = Make({{"A"}});
        ad = sdk->FillRewarded();
        Deliver();
        // Drops the lines of the initial load, so a test that starts from here compares just what
        // it causes.
        sink.Take();
        return slot;
    }
    std::function<void(bool)> Record() {
        return [this](bool v) { answers.push_back(v); };
    }
    // Shared ownership keeps the advert readable after the slot has destroyed it, so tests can
    // still check its flags and counts.
    std::shared_ptr<gd::ScriptedRewardedAd> ad;
    // One entry for each callback run, so a second answer to the same request would show up as an
    // extra element.
    std::vector<bool> answers;
};

TEST_F(Rewarded, StartsALoadAndBuffersTheAdvert) {
    auto slot = Make({{"A"}});
    EXPECT_TRUE(Logged("激励广告初始化!"));
    EXPECT_EQ(sink.Take(), (Lines{"BCacheReq Reward n0 A pA", "BPlaceReq Reward n0 m1 A pA"}));
    // Counts cache requests under way: 1 from the request until it is filled or has failed at
    // every placement, then 0.
    EXPECT_EQ(slot->cachaeIndex, 1);
    EXPECT_EQ(sdk->loadedIds(gd::AdFormat::Rewarded), (Lines{"A"}));

    sdk->FillRewarded();
    EXPECT_TRUE(sink.lines.empty());  // the answer reaches the slot on the main thread, next frame
    Deliver();
    EXPECT_EQ(sink.Take(), (Lines{"BPlaceLoad Reward c0 m0 A pA", "BCacheSucc Reward A pA"}));
    ASSERT_EQ(slot->BufferRewardAd.size(), 1u);
    EXPECT_EQ(slot->BufferRewardAd[0]->adId, "A");
    EXPECT_TRUE(slot->BufferRewardAd[0]->isCache);
    EXPECT_EQ(slot->cachaeIndex, 0);
    EXPECT_TRUE(slot->networks().empty());
}

TEST_F(Rewarded, AnEmptyBufferAnswersFalseAtOnce) {
    auto slot = Make({{"A"}});
    sink.Take();
    slot->ShowAd(Record());
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(Logged("激励广告缓存次数：1"));
    EXPECT_EQ(sink.Take(), (Lines{"BAdReq Reward n0", "BAdError Reward n0 e0 no ad"}));
    EXPECT_EQ(sdk->loads().size(), 1u);  // the load under way blocks another top-up
}

TEST_F(Rewarded, ARewardGivesExactlyOneTrueAndANewLoad) {
    auto slot = Ready();
    slot->ShowAd(Record());
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(sink.Take(), (Lines{"BAdReq Reward n0"}));
    // Showing moves the advert out of the buffer into this holder, so the buffer is empty while it
    // is on screen.
    EXPECT_EQ(slot->Rewarded->ad, ad);
    EXPECT_TRUE(slot->BufferRewardAd.empty());

    ad->Impression();
    ad->Click();
    Deliver();
    EXPECT_EQ(sink.Take(), (Lines{"BAdImp Reward A c1 pA s0-300", "BAdClick Reward A c1 pA"}));
    EXPECT_TRUE(answers.empty());

    ad->EarnReward();
    ad->EarnReward();  // a second reward event finds no pending callback
    ad->Close();
    Deliver();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(Logged("关闭激励广告!"));
    // The reward and the close together lead to one new request, not two.
    EXPECT_EQ(sink.Take(), (Lines{"BCacheReq Reward n0 A pA", "BPlaceReq Reward n0 m1 A pA"}));
    EXPECT_EQ(sdk->unanswered(gd::AdFormat::Rewarded), 1);
}

TEST_F(Rewarded, ClosingBeforeTheRewardAnswersNothing) {
    auto slot = Ready();
    slot->ShowAd(Record());
    ad->Impression();
    ad->Close();
    Deliver();
    // Closing alone is no answer; the callback stays pending.
    EXPECT_TRUE(answers.empty());
    // The next request replaces the pending callback: the first one never runs.
    std::vector<bool> second;
    slot->ShowAd([&](bool v) { second.push_back(v); });
    EXPECT_TRUE(answers.empty());
    // No further advert has been filled, so this request finds the buffer empty and is answered at
    // once.
    EXPECT_EQ(second, (std::vector<bool>{false}));
}

TEST_F(Rewarded, DisplayFailureAnswersFalseAndTopsUp) {
    auto slot = Ready();
    slot->ShowAd(Record());
    ad->FailShow({7, "display broke"});
    Deliver();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(sink.Take(), (Lines{"BAdReq Reward n0", "BAdError Reward n0 7 display broke",
                                  "BCacheReq Reward n0 A pA", "BPlaceReq Reward n0 m1 A pA"}));
}

TEST_F(Rewarded, AnAdvertThatCannotBeShownStaysUntilTheNextRequest) {
    auto slot = Ready();
    ad->canShow = false;
    slot->ShowAd(Record());
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // The advert has left the buffer although it was not shown, so a top-up starts at once.
    EXPECT_EQ(sink.Take(), (Lines{"BAdReq Reward n0", "BAdError Reward n0 e0 no ad",
                                  "BCacheReq Reward n0 A pA", "BPlaceReq Reward n0 m1 A pA"}));
    // The advert that could not be shown is still held here, not destroyed. The next ShowAd puts
    // another in its place, and that destroys it.
    EXPECT_EQ(slot->Rewarded->ad, ad);
    EXPECT_FALSE(ad->destroyed);
    EXPECT_EQ(ad->shows, 0);
    auto next = sdk->FillRewarded();
    Deliver();
    slot->ShowAd(Record());
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(next->shows, 1);
}

TEST_F(Rewarded, APlacementThatFailsHandsOverWithoutASecondCacheRequest) {
    // With equal weights, a draw of 0.1 picks A first. Once A has failed, B is the only placement
    // left to draw.
    Draws({0.1f});
    auto slot = Make({{"A"}, {"B"}});
    sink.Take();
    sdk->Fail(gd::AdFormat::Rewarded, {3, "no fill"});
    Deliver();
    EXPECT_EQ(sink.Take(),
              (Lines{"BPlaceError Reward c1 m1 A pA 3 no fill n0", "BPlaceReq Reward n0 m1 B pB"}));
    // Still 1: moving on to B continues the same cache request, which is why no second BCacheReq
    // was reported.
    EXPECT_EQ(slot->cachaeIndex, 1);
    EXPECT_EQ(sdk->loadedIds(gd::AdFormat::Rewarded), (Lines{"A", "B"}));

    auto b = sdk->FillRewarded();
    Deliver();
    EXPECT_EQ(sink.Take(), (Lines{"BPlaceLoad Reward c0 m0 B pB", "BCacheSucc Reward B pB"}));
    EXPECT_EQ(slot->cachaeIndex, 0);

    // After the success the next top-up draws from both again.
    slot->ShowAd(Record());
    b->Impression();
    b->EarnReward();
    Deliver();
    // The list of placements was emptied by the success and is filled again by the new top-up, so
    // A can be drawn once more.
    EXPECT_EQ(slot->networks().size(), 2u);
    EXPECT_EQ(sdk->loadedIds(gd::AdFormat::Rewarded), (Lines{"A", "B", "A"}));
}

TEST_F(Rewarded, WhenEveryPlacementFailsTheNextSweepTriesAgain) {
    Draws({0.1f});
    auto slot = Make({{"A", 1, 20}, {"B", 1, 20}});
    sink.Take();
    sdk->Fail(gd::AdFormat::Rewarded, {3, "no fill"});
    Deliver();
    sdk->Fail(gd::AdFormat::Rewarded, {2, "network"});
    Deliver();
    EXPECT_EQ(sink.Take(),
              (Lines{"BPlaceError Reward c1 m1 A pA 3 no fill n0", "BPlaceReq Reward n0 m1 B pB",
                     "BPlaceError Reward c1 m1 B pB 2 network n0", "BCacheFailed Reward n0 B pB"}));
    EXPECT_EQ(slot->cachaeIndex, 0);
    LW::MobileComponent::OnUpdate();  // the registry's step, as the services component runs it
    // After every placement has failed there is no immediate retry; an update before the interval
    // has passed requests nothing.
    EXPECT_EQ(sdk->loads().size(), 2u);
    // The interval is 20 s at 30 frames a second, so 600 frames reach the next sweep.
    for (int i = 0; i < 20 * 30; ++i) {
        Frames(1);
        LW::MobileComponent::OnUpdate();
    }
    EXPECT_EQ(sdk->loads().size(), 3u);
    EXPECT_EQ(sink.Take(), (Lines{"BCacheReq Reward n0 A pA", "BPlaceReq Reward n0 m1 A pA"}));
}

TEST_F(Rewarded, AdvertsAnHourOldAreDroppedAtTheSweepNotBefore) {
    // 1 s of game time a frame, a sweep every 1000 s.
    host.engine().timeScale(30);
    for (bool showInBetween : {false, true}) {
        // Each round needs a registry and a backend of its own, or the slot of the first round
        // would go on sweeping and requesting in the second.
        LW::MobileComponent::Clear();
        sdk = std::make_shared<gd::ScriptedAds>();
        gd::MobileAds::SetBackend(sdk);
        auto slot = Make({{"A", 1, 1000}});
        auto loaded = sdk->FillRewarded();
        Deliver();
        const double loadedAt = gd::Time::time();
        auto step = [&](double until) {
            while (gd::Time::time() < until) {
                Frames(1);
                LW::MobileComponent::OnUpdate();
            }
        };
        // An hour is 3600 s. The sweep at about 3000 s finds the advert young enough and the next
        // one comes at about 4000 s, so at 3700 s it is too old but still buffered.
        step(loadedAt + 3700);  // older than an hour; the last sweep was at about 3000 s of age
        if (showInBetween) {
            // Age is checked at the sweep and not on showing, so a request in between still gets
            // the old advert.
            slot->ShowAd(Record());
            EXPECT_EQ(loaded->shows, 1);
            continue;
        }
        ASSERT_EQ(slot->BufferRewardAd.size(), 1u);
        const auto before = sdk->loads().size();
        // Goes just past the sweep at about 4000 s, the first to find the advert older than an
        // hour.
        step(loadedAt + 4005);
        EXPECT_TRUE(slot->BufferRewardAd.empty());
        EXPECT_TRUE(loaded->destroyed);
        EXPECT_EQ(loaded->shows, 0);
        EXPECT_EQ(sdk->loads().size(), before + 1);  // the sweep tops the buffer up again
    }
}

TEST_F(Rewarded, ImpressionReportsTheLoadLatencyNotTheWaitInTheBuffer) {
    auto slot = Make({{"A"}});
    // 1.2 s between request and fill is 1200 ms, which falls into the range s1000-2000. The 100 s
    // spent in the buffer afterwards must not change it.
    Advance(1.2);
    ad = sdk->FillRewarded();
    Deliver();
    Advance(100);
    slot->ShowAd(Record());
    ad->Impression();
    Deliver();
    EXPECT_EQ(sink.Only("BAdImp"), (Lines{"BAdImp Reward A c1 pA s1000-2000"}));
}

TEST_F(Rewarded, NothingIsRequestedWithoutAUsableSection) {
    struct Case {
        const char* name;
        std::vector<Candidate> candidates;
        int cacheCount;
        bool enable;
        const char* log;
    };
    // A null log means that no message is expected: with cacheCount 0 there is no advert to keep,
    // so no placement is looked for. A weight of 0 excludes a placement, and with all of them at 0
    // the result is the same as with no candidates.
    const Case cases[] = {
        {"disabled",
         {{"A"}},
         1,
         false,
         "Reward: nothing to show, the section is disabled or missing"},
        {"cacheCount 0", {{"A"}}, 0, true, nullptr},
        {"no weight", {{"A", 0}, {"B", 0}}, 1, true, "Reward: no placement to request"},
        {"no candidates", {}, 1, true, "Reward: no placement to request"},
    };
    for (const auto& c : cases) {
        LW::MobileComponent::Clear();
        log->Clear();
        answers.clear();
        auto slot = Make(c.candidates, c.cacheCount, c.enable);
        slot->ShowAd(Record());
        for (int i = 0; i < 3; ++i) {
            Frames(1);
            LW::MobileComponent::OnUpdate();
        }
        EXPECT_TRUE(sdk->loads().empty()) << c.name;
        // Exactly one false, even after three more updates.
        EXPECT_EQ(answers, (std::vector<bool>{false})) << c.name;
        if (c.log) {
            EXPECT_TRUE(Logged(c.log)) << c.name;
        }
        if (!c.enable) {
            EXPECT_TRUE(sink.lines.empty()) << c.name;  // no sink either
        }
        // The enabled cases do report their request and error, which must not reach the next case.
        sink.Take();
    }
}

TEST_F(Rewarded, CallbacksFromAnotherThreadAreHandledOnTheMainThread) {
    // From here the backend raises its callbacks on another thread, so any change seen before
    // Deliver would have been made outside the main thread.
    sdk->offThread(true);
    auto slot = Make({{"A"}});
    sink.Take();
    ad = sdk->FillRewarded();
    EXPECT_TRUE(slot->BufferRewardAd.empty());
    Deliver();
    ASSERT_EQ(slot->BufferRewardAd.size(), 1u);
    slot->ShowAd(Record());
    ad->Impression();
    ad->EarnReward();
    EXPECT_TRUE(answers.empty());
    Deliver();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(Rewarded, ACallbackForASlotThatIsGoneDoesNothing) {
    auto slot = Make({{"A"}});
    LW::MobileComponent::Clear();
    // The registry and this pointer both hold the slot, so both have to let go before the load is
    // answered.
    slot.reset();
    sdk->FillRewarded();
    Deliver();
    EXPECT_EQ(sink.Only("BPlaceLoad").size(), 0u);
}

}  // namespace
}  // namespace gdtest
