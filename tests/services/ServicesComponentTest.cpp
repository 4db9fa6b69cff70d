/*
 * Drives the adverts, app review, analytics reports and remote configuration of the game's
 * services component through its public calls, and checks what reaches the log and the scripted
 * SDK backends. The fixture starts the framework and hands each test a `google` pointer. A test
 * then sets a configuration, usually calls InItAd to build the advert slots, and plays the SDK's
 * part by filling, closing or answering requests. SDK answers reach the component on a later
 * frame, so Frames follows them before anything is checked. The last fixture adds a fake Java
 * bridge, through which configuration polling and delivery run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/util/Util.h"
#include "platform/device/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/javabridge/FakeJavaBridge.h"
#include "services/AutoBannerViewCom.h"
#include "services/BannerViewCom.h"
#include "services/Config.h"
#include "services/InterstitialAdCom.h"
#include "services/RewardedAdCom.h"
#include "services/ServicesFixture.h"

namespace gdtest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The interstitial at level numbers around the skip list [3, 5]: a skipped level continues at
// once without a word; another asks the slot, which continues the caller when it closes.
TEST_F(ServicesTest, InterstitialSkipListAndTheSlotsAnswer) {
    Configure("\"interactionLoca\":[3,5]");
    google->InItAd();
    Frames(1);
    auto ad = sdk->FillInterstitial();
    ASSERT_TRUE(ad);
    Frames(1);
    struct Case {
        int level;
        bool atOnce;
    };
    // The last digits of the level are matched against the skip list: 20003 gives 3 and 20005
    // gives 5, both listed, while 20004 gives 4 and goes on to the slot. 20004 comes last because
    // its continuation stays pending when the loop ends.
    for (Case c : {Case{20003, true}, Case{20005, true}, Case{20004, false}}) {
        SCOPED_TRACE(c.level);
        log->Clear();
        Level(c.level);
        int ran = 0;
        google->interaction_Show([&] { ++ran; });
        EXPECT_EQ(ran, c.atOnce ? 1 : 0);
        EXPECT_EQ(Logged("显示广告"), !c.atOnce);
    }
    // Counted before the next request: of the three cases, 20004 alone reached the advert.
    EXPECT_EQ(ad->shows, 1);
    int ran = 0;
    Level(20004);
    // This must come before Close. The pending lambda holds a reference to the loop's own `ran`,
    // whose lifetime has ended, so it has to be replaced before a close could run it.
    google->interaction_Show([&] { ++ran; });  // replaces the continuation still pending
    ad->Close();
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(ServicesTest, WithoutAnInterstitialSlotTheSkipListStillAppliesThenItContinues) {
    Configure("\"interactionLoca\":[1]");
    // 2 is not in the list [1], so the call passes the skip check and logs the show line. InItAd
    // was never called, so there is no slot to wait for and the continuation runs inside the call,
    // with no frame in between.
    Level(20002);
    int ran = 0;
    google->interaction_Show([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Logged("显示广告"));
}

// reviewLevel 2 asks at level ordinal 3 only; each outcome of the two steps is logged.
TEST_F(ServicesTest, ReviewAtItsLevelWithEachOutcome) {
    Configure("\"reviewLevel\":2");
    auto* host = gd::GameObject::Create("runner")->AddComponent<gd::Behaviour>();
    // The neighbours on both sides of 3, and 13, which shares its last digit, must all stay
    // silent.
    for (int level : {20002, 20004, 20013}) {
        Level(level);
        host->StartCoroutine(google->OpenReview());
    }
    Frames(2);
    EXPECT_EQ(review->requests(), 0);

    struct Case {
        int requestError, launchError;
        const char* line;
    };
    for (Case c : {Case{0, 0, "open review over !"}, Case{7, 0, "requestFlowOperation:7"},
                   Case{0, 5, "launchFlowOperation:5"}}) {
        SCOPED_TRACE(c.line);
        log->Clear();
        Level(20003);
        auto done = host->StartCoroutine(google->OpenReview());
        // Checked before any frame has passed: StartCoroutine already runs the body up to its
        // first wait.
        EXPECT_TRUE(Logged("应用评价"));
        ASSERT_TRUE(review->AnswerRequest(c.requestError));
        Frames(1);
        // A failed request ends the flow, so there is a launch to answer only when the request
        // succeeded.
        if (c.requestError == 0) {
            ASSERT_TRUE(review->AnswerLaunch(c.launchError));
            Frames(1);
        }
        EXPECT_TRUE(done.done());
        EXPECT_TRUE(Logged(c.line));
    }
    // Three runs but two launches: the run with request error 7 stopped earlier, while the one
    // with launch error 5 still counts as launched.
    EXPECT_EQ(review->launches(), 2);
    EXPECT_THAT(review->launchedTokens(), ElementsAre("scripted", "scripted"));
}

TEST_F(ServicesTest, DesktopReviewCompletesBothStepsOrFailsAsSet) {
    // Removes the scripted service the fixture installed, so the steps finish without a test
    // answering them and the outcome follows the `review_simulator` settings.
    gd::Review::SetBackend(nullptr);
    Configure("\"reviewLevel\":0");
    Level(20001);
    auto* host = gd::GameObject::Create("runner")->AddComponent<gd::Behaviour>();
    host->StartCoroutine(google->OpenReview());
    Frames(3);
    EXPECT_TRUE(Logged("open review over !"));
    gd::Settings::Merge({{"review_simulator", {{"launch_error", 3}}}});
    host->StartCoroutine(google->OpenReview());
    Frames(3);
    // Settings are shared by the whole process, so the forced error is taken out before another
    // test can meet it.
    gd::Settings::Reset();
    EXPECT_TRUE(Logged("launchFlowOperation:3"));
}

// Every report: its debug line, the event of the same name with its parameters in order, and
// the advert-pause flag where the player leaves the game for the advert.
TEST_F(ServicesTest, AdvertReportsLogLinesEventsAndThePauseFlag) {
    // The fixture leaves analytics answering false. With these two set, reports reach the
    // recording backend as well as the log.
    analytics->answer = true;
    google->IsFireBase = true;
    using S = LW::SlotIdType;
    struct Case {
        std::function<void()> call;
        std::string line;
        gd::AnalyticsParameters params;
        bool pauses;
    };
    // The pause flag depends on report and slot together: an impression pauses for Reward but not
    // for Banner, a click for Banner but not for Interaction.
    const std::vector<Case> cases = {
        {[&] { google->BAdReq(S::Banner, "n1"); },
         "BAdReq-> slotId:Banner netStatus:n1",
         {{"slotId", "Banner"}, {"netStatus", "n1"}},
         false},
        {[&] { google->BAdImp(S::Reward, "X", "c1", "Y", "s0-300"); },
         "BAdImp-> slotId:Reward adId:X isCache:c1 p:Y reqTimeDiff:s0-300",
         {{"slotId", "Reward"},
          {"adId", "X"},
          {"isCache", "c1"},
          {"p", "Y"},
          {"reqTimeDiff", "s0-300"}},
         true},
        {[&] { google->BAdImp(S::Banner, "X", "c0", "Y", "s0-300"); },
         "BAdImp-> slotId:Banner adId:X isCache:c0 p:Y reqTimeDiff:s0-300",
         {{"slotId", "Banner"},
          {"adId", "X"},
          {"isCache", "c0"},
          {"p", "Y"},
          {"reqTimeDiff", "s0-300"}},
         false},
        {[&] { google->BAdClick(S::Banner, "X", "c0", "Y"); },
         "BAdClick-> slotId:Banner adId:X isCache:c0 p:Y",
         {{"slotId", "Banner"}, {"adId", "X"}, {"isCache", "c0"}, {"p", "Y"}},
         true},
        {[&] { google->BAdClick(S::Interaction, "X", "c1", "Y"); },
         "BAdClick-> slotId:Interaction adId:X isCache:c1 p:Y",
         {{"slotId", "Interaction"}, {"adId", "X"}, {"isCache", "c1"}, {"p", "Y"}},
         false},
        {[&] { google->BAdError(S::Interaction, "n0", "e0", "no ad"); },
         "BAdError-> slotId:Interaction netStatus:n0 errorCode:e0 errorMsg:no ad",
         {{"slotId", "Interaction"},
          {"netStatus", "n0"},
          {"errorCode", "e0"},
          {"errorMsg", "no ad"}},
         false},
        {[&] { google->BPlaceReq(S::Reward, "n1", "m1", "X", "Y"); },
         "BPlaceReq-> slotId:Reward netStatus:n1 reqMode:m1 adId:X p:Y",
         {{"slotId", "Reward"}, {"netStatus", "n1"}, {"reqMode", "m1"}, {"adId", "X"}, {"p", "Y"}},
         false},
        {[&] { google->BPlaceLoad(S::Reward, "c0", "m0", "X", "Y"); },
         "BPlaceLoad-> slotId:Reward isCache:c0 reqMode:m0 adId:X p:Y",
         {{"slotId", "Reward"}, {"isCache", "c0"}, {"reqMode", "m0"}, {"adId", "X"}, {"p", "Y"}},
         false},
        {[&] { google->BPlaceError(S::Reward, "c1", "m1", "X", "Y", "3", "No fill", "n1"); },
         "BPlaceError-> slotId:Reward isCache:c1 reqMode:m1 adId:X p:Y errorCode:3 errorMsg:No "
         "fill netStatus:n1",
         {{"slotId", "Reward"},
          {"isCache", "c1"},
          {"reqMode", "m1"},
          {"adId", "X"},
          {"p", "Y"},
          {"errorCode", "3"},
          {"errorMsg", "No fill"},
          {"netStatus", "n1"}},
         false},
        // Arguments come with the status second; line and parameters put it last.
        {[&] { google->BCacheReq(S::Reward, "n1", "X", "Y"); },
         "BCacheReq-> slotId:Reward adId:X p:Y netStatus:n1",
         {{"slotId", "Reward"}, {"adId", "X"}, {"p", "Y"}, {"netStatus", "n1"}},
         false},
        {[&] { google->BCacheSucc(S::Interaction, "X", "Y"); },
         "BCacheSucc-> slotId:Interaction adId:X p:Y",
         {{"slotId", "Interaction"}, {"adId", "X"}, {"p", "Y"}},
         false},
        {[&] { google->BCacheFailed(S::Interaction, "n0", "X", "Y"); },
         "BCacheFailed-> slotId:Interaction adId:X p:Y netStatus:n0",
         {{"slotId", "Interaction"}, {"adId", "X"}, {"p", "Y"}, {"netStatus", "n0"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each case, because a flag raised by the Reward impression would otherwise
        // still be up when the Banner impression expects false.
        LW::Utils::AdPause(false);
        analytics->events.clear();
        log->Clear();
        c.call();
        EXPECT_TRUE(Logged(c.line));
        ASSERT_EQ(analytics->events.size(), 1u);
        // The event name is the text before the first dash, so "BAdReq-> slotId:Banner
        // netStatus:n1" gives "BAdReq". Later dashes, as in "s0-300", don't matter.
        EXPECT_EQ(analytics->events[0].name, c.line.substr(0, c.line.find('-')));
        EXPECT_EQ(analytics->events[0].parameters, c.params);
        EXPECT_EQ(LW::Utils::AdPause(), c.pauses);
    }
}

TEST_F(ServicesTest, BeforeAnalyticsIsAvailableEventsAreOnlyLogged) {
    google->AnalyticsLogEvent("loadgame");
    google->BAdReq(LW::SlotIdType::Banner, "n0");
    EXPECT_TRUE(Logged("Analytics->loadgame"));
    EXPECT_TRUE(Logged("BAdReq-> slotId:Banner netStatus:n0"));
    EXPECT_TRUE(analytics->events.empty());
}

// A delivered document that switches the banner mode takes the timed banner off the screen and
// builds the self-refreshing one without showing it; one that does not parse changes nothing.
TEST_F(ServicesTest, DeliveredConfigurationsSwapTheBannerOrAreIgnored) {
    Configure("\"bannerMode\":0");
    google->InItAd();
    Frames(1);
    ASSERT_TRUE(google->bannerad);
    ASSERT_EQ(sdk->banners().size(), 1u);
    auto shown = sdk->banners()[0];
    EXPECT_EQ(shown->loads, 1);

    // Compares document pointers, not contents, so even an equal copy parsed again would count as
    // a change.
    auto before = google->root;
    // This is well-formed JSON. It is refused for its shape, a number where the advert sections
    // belong.
    google->OnConfig("{\"ad\": 1}");
    EXPECT_EQ(google->root, before);
    EXPECT_TRUE(google->bannerad);

    // The leading three bytes are a UTF-8 byte order mark, which a delivered text may carry and
    // still be accepted.
    google->OnConfig("\xEF\xBB\xBF" + ConfigText("\"bannerMode\":1"));
    EXPECT_NE(google->root, before);
    EXPECT_FALSE(google->bannerad);
    EXPECT_EQ(LW::MobileComponent::GetComponent<LW::BannerViewCom>(), nullptr);
    ASSERT_TRUE(google->autobannerad);
    EXPECT_TRUE(shown->destroyed);
    EXPECT_EQ(sdk->banners().size(), 1u);  // the new slot has asked for nothing
    EXPECT_TRUE(google->rewarded);
    // The rewarded slot must point into the new document; keeping the old section would leave it
    // on outdated placements.
    EXPECT_EQ(google->rewarded->adcom, google->root->ad->reward);
}

// A delivered document may take up to 1 MiB (blanks included); a longer one is refused unread,
// and the log keeps only the start of either.
TEST_F(ServicesTest, DeliveredConfigurationsAreBoundedInSizeAndInTheLog) {
    const std::size_t limit = LW::GoogleMobileorFirebaseComponent::kConfigTextLimit;
    const std::string doc = ConfigText("\"reviewLevel\":7");
    // Pads with trailing blanks, which JSON allows, to exactly the limit, so this is the longest
    // text still accepted.
    const std::string largest = doc + std::string(limit - doc.size(), ' ');
    google->OnConfig(largest);
    ASSERT_TRUE(google->root);
    EXPECT_EQ(google->root->fea->reviewLevel, 7);
    EXPECT_TRUE(Logged("... (1048576 bytes in all)"));
    EXPECT_FALSE(Logged(largest));

    auto before = google->root;
    google->OnConfig(ConfigText("\"reviewLevel\":8") + std::string(limit, ' '));
    EXPECT_EQ(google->root, before);
    // The refused text is `limit` blanks plus a document with reviewLevel 8. `doc` has 7 there,
    // also one digit, so its size gives the right total.
    EXPECT_TRUE(Logged("delivered configuration of " + std::to_string(limit + doc.size()) +
                       " bytes is over the limit of 1048576, the current one stays"));
}

TEST_F(ServicesTest, RewardedRequestsGoToTheSlotAndAnswerTheCaller) {
    Configure("");
    std::vector<bool> answers;
    google->reward_Show([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());  // no slot yet: no answer at all
    google->InItAd();
    Frames(1);
    auto ad = sdk->FillRewarded();
    ASSERT_TRUE(ad);
    Frames(1);
    google->reward_Show([&](bool ok) { answers.push_back(ok); });
    // The reward is earned before the advert closes, which makes the answer true.
    ad->EarnReward();
    ad->Close();
    Frames(2);
    // Exactly one answer: the request made before the slot existed is not answered late either.
    EXPECT_THAT(answers, ElementsAre(true));
}

// On Android the configuration SDK is started with the packaged text and polled every 10 s;
// its deliveries (from a Java thread) replace the document on the main thread.
class AndroidServices : public ServicesTest {
  protected:
    // The base constructor has already started the framework by now, so start-up runs without the
    // bridge. `bridge` is declared below but is initialized before this body runs.
    AndroidServices() { gd::JavaBridge::Install(bridge); }
    ~AndroidServices() override { gd::JavaBridge::Install(nullptr); }
    // Flattens each static call on the configuration SDK class into its method name and arguments
    // joined by spaces, in call order, such as "init activity V300 {packaged} 0".
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const auto& c : bridge->StaticCalls(LW::Config::kSdkClass)) {
            std::string line = c.member;
            for (const auto& a : c.args) line += " " + a;
            out.push_back(line);
        }
        return out;
    }
    std::shared_ptr<gd::FakeJavaBridge> bridge = std::make_shared<gd::FakeJavaBridge>();
};

TEST_F(AndroidServices, TheConfigurationSdkIsStartedPolledAndDelivers) {
    Configure("\"bannerMode\":0");
    // Set before MobileInIt, which passes this text on in the `init` call.
    google->configData = "{packaged}";
    google->MobileInIt();
    EXPECT_TRUE(Logged("Debug:0"));
    EXPECT_THAT(Calls(), ElementsAre("init activity V300 {packaged} 0", "updateConfig",
                                     "getConfigAsync proxy:ConfigListener"));
    Advance(9.9);
    EXPECT_EQ(Calls().size(), 3u);
    Advance(0.2);
    // 9.9 s and 0.2 s make 10.1 s, just past one interval, so one poll adds two calls to the first
    // three.
    EXPECT_EQ(Calls().size(), 5u);
    EXPECT_LT(google->TimeUpdateConfig, 0.2f);  // restarted from 0, not from the overshoot

    EXPECT_EQ(bridge->Invoke(LW::Config::kListenerInterface, "onResp",
                             {ConfigText("\"reviewLevel\":9")}, /*offThread=*/true),
              1);
    // The listener was called off the main thread; the document is replaced when the main thread
    // runs its next frame.
    Frames(1);
    EXPECT_EQ(google->root->fea->reviewLevel, 9);
    EXPECT_TRUE(Logged("----------------------{\"ad\""));
}

}  // namespace
}  // namespace gdtest
