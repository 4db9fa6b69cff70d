/*
 * Takes the simulated advert backend through what a game does with it: parse placement settings,
 * load, show, close or tap, then look at what was reported. Handlers put short words into a
 * Journal, the test moves engine time with Advance or Frames, and Take hands over what came since
 * the previous look, so an expectation covers both the order and the absence of events. The last
 * two tests put the simulator under a rewarded slot of the game and check the shipped settings
 * against the shipped placements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/ads/AdsSimulator.h"
#include "platform/assets/ContentPaths.h"
#include "platform/device/Device.h"
#include "platform/device/Settings.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Random.h"
#include "services/ConfigJson.h"
#include "services/MobileComponent.h"
#include "services/RewardedAdCom.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

// Keeps the pause messages in order of arrival, so a test can tell that an advert paused the app
// once on opening and resumed it once on ending.
class PauseRecorder : public gd::Behaviour {
  public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// What the simulator delivered, brought to the main thread the way a game would.
struct Journal {
    // Guards events and offMainThread, since with a worker thread Add can run while the test's own
    // thread is in Take.
    std::mutex mutex;
    std::vector<std::string> events;
    // Sticks once set: Take empties the events but leaves this alone, so it answers for the
    // journal's whole life.
    bool offMainThread = false;
    // Taken when the journal is built, which happens with the fixture on the test's thread; Add
    // compares its caller with it.
    std::thread::id main = std::this_thread::get_id();
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() != main) offMainThread = true;
        events.push_back(std::move(e));
    }
    // Swaps in an empty list under the lock, so an event is handed out once and the next call sees
    // only later ones. An empty result therefore means nothing happened in between.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

class Simulator : public GameTest {
  protected:
    // Settings are given as JSON text and go through the real parser; a parse error fails the test
    // with the parser's message. The thread choice is set after Parse because it is an argument
    // here and not part of that text.
    std::shared_ptr<gd::AdsSimulator> Make(const char* settings, bool worker = false) {
        gd::AdsSimulatorOptions options;
        std::string error;
        EXPECT_TRUE(gd::AdsSimulatorOptions::Parse(nlohmann::json::parse(settings), options, error))
            << error;
        options.workerThread = worker;
        return std::make_shared<gd::AdsSimulator>(options);
    }
    // Works for any advert type with these five events. Call it before Show, or the opening events
    // have no listener. Rewards are not covered, as they arrive through the callback given to
    // Show.
    template <class Ad>
    void Watch(const std::shared_ptr<Ad>& ad) {
        ad->OnAdFullScreenContentOpened.Add([this] { journal.Add("opened"); });
        ad->OnAdImpressionRecorded.Add([this] { journal.Add("impression"); });
        ad->OnAdClicked.Add([this] { journal.Add("clicked"); });
        ad->OnAdFullScreenContentFailed.Add([this](gd::AdError e) {
            journal.Add("failed " + std::to_string(e.code) + " " + e.message);
        });
        ad->OnAdFullScreenContentClosed.Add([this] { journal.Add("closed"); });
    }
    Journal journal;
};

TEST_F(Simulator, PlacementsInheritTheDefaultsAndBadEntriesAreNamed) {
    gd::AdsSimulatorOptions options;
    std::string error;
    ASSERT_TRUE(gd::AdsSimulatorOptions::Parse(
        nlohmann::json::parse(
            R"({"*": {"latency": 2, "error_code": 9}, "a": {"fill_rate": 0.25}, "b": {}})"),
        options, error))
        << error;
    // Placement "a" sets only its fill rate, so latency 2 and error code 9 come down from "*",
    // while its own 0.25 stays.
    EXPECT_EQ(options.For("a").latency, 2);
    EXPECT_EQ(options.For("a").fill_rate, 0.25);
    EXPECT_EQ(options.For("a").error_code, 9);
    // A placement the settings do not name gets the "*" values. What "*" leaves out as well keeps
    // the built-in value: fill rate 1.0 and show failure 0.
    EXPECT_EQ(options.For("unnamed").latency, 2);
    EXPECT_EQ(options.For("unnamed").fill_rate, 1.0);
    EXPECT_EQ(options.For("unnamed").show_failure, 0);

    // A show failure is a rate; the boolean of older settings files still means always or never.
    for (const auto& [json, rate] : {std::pair{R"({"a": {"show_failure": true}})", 1.0},
                                     std::pair{R"({"a": {"show_failure": false}})", 0.0},
                                     std::pair{R"({"a": {"show_failure": 0.3}})", 0.3},
                                     std::pair{R"({"a": {"show_failure": 0}})", 0.0}}) {
        gd::AdsSimulatorOptions o;
        std::string e;
        ASSERT_TRUE(gd::AdsSimulatorOptions::Parse(nlohmann::json::parse(json), o, e)) << e;
        EXPECT_EQ(o.For("a").show_failure, rate) << json;
    }

    struct Case {
        const char* json;
        const char* error;
    };
    // Covers wrong range, wrong type, an unknown key and wrong shapes. The two error codes lie
    // just outside 32 bits: 4294967299 is 2^32 + 3 and would turn into 3 if it were cut down, and
    // -2147483649 is one below the smallest int.
    for (const Case& c :
         {Case{R"({"a": {"fill_rate": 2}})", "ads_simulator.a.fill_rate"},
          Case{R"({"a": {"latency": "slow"}})", "ads_simulator.a.latency"},
          Case{R"({"a": {"latency": -1}})", "ads_simulator.a.latency"},
          Case{R"({"a": {"show_failure": 1.5}})", "ads_simulator.a.show_failure"},
          Case{R"({"a": {"show_failure": "often"}})", "ads_simulator.a.show_failure"},
          Case{R"({"a": {"fillrate": 1}})", "ads_simulator.a.fillrate: unknown key"},
          Case{R"({"a": {"error_code": 4294967299}})", "ads_simulator.a.error_code"},
          Case{R"({"a": {"error_code": -2147483649}})", "ads_simulator.a.error_code"},
          Case{R"({"a": 3})", "ads_simulator.a: expected an object"},
          Case{R"([1])", "ads_simulator: expected an object"}}) {
        gd::AdsSimulatorOptions o;
        std::string e;
        EXPECT_FALSE(gd::AdsSimulatorOptions::Parse(nlohmann::json::parse(c.json), o, e)) << c.json;
        // rfind from position 0 can match only at the start, so this is a prefix check: the
        // message has to begin with the path of the bad entry and may go on with any explanation.
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
    }
}

TEST_F(Simulator, LoadsAnswerAfterTheirLatencyFromAWorkerThread) {
    // The load asked for first has the longer latency, so the answers must come in order of due
    // time and not of request. "full" sets no fill rate and fills by the default of 1.0.
    auto sim = Make(
        R"({"full": {"latency": 0.5}, "empty": {"latency": 0.2, "fill_rate": 0, "error_code": 3,
                        "error_message": "No fill"}})",
        true);
    std::shared_ptr<gd::RewardedAd> loaded;
    sim->LoadRewarded("full",
                      [&](std::shared_ptr<gd::RewardedAd> ad, std::optional<gd::AdError> err) {
                          journal.Add(ad && !err ? "full loaded" : "full failed");
                          loaded = ad;
                      });
    sim->LoadInterstitial(
        "empty", [&](std::shared_ptr<gd::InterstitialAd> ad, std::optional<gd::AdError> err) {
            journal.Add(!ad && err ? "empty " + std::to_string(err->code) + " " + err->message
                                   : "empty loaded");
        });
    // At 0.4 s only "empty" (0.2 s) is due; the next step reaches 0.6 s and passes the 0.5 s of
    // "full".
    Advance(0.4);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"empty 3 No fill"}));
    Advance(0.2);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"full loaded"}));
    // The callbacks must have run off the test's thread, which is why the game side has to bring
    // such answers over itself.
    EXPECT_TRUE(journal.offMainThread);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->adUnitId(), "full");
    EXPECT_TRUE(loaded->CanShowAd());
}

TEST_F(Simulator, FillRateDecidesHowOftenALoadFills) {
    auto sim = Make(R"({"half": {"latency": 0, "fill_rate": 0.5}})");
    int filled = 0, failed = 0;
    for (int i = 0; i < 400; ++i)
        sim->LoadRewarded("half", [&](std::shared_ptr<gd::RewardedAd> ad,
                                      std::optional<gd::AdError>) { (ad ? filled : failed)++; });
    // Even with latency 0 the answers are waited for over one frame; the sum below then shows that
    // no load went without an answer or got two.
    Frames(1);
    EXPECT_EQ(filled + failed, 400);
    // No seed is set here, so the bounds are wide: 400 draws at 0.5 average 200 with a standard
    // deviation of 10, which puts 150 five deviations away.
    EXPECT_GT(filled, 150);
    EXPECT_GT(failed, 150);
}

// As on a phone without network: every kind of load fails, however sure its fill, and fills
// again once the network is back.
TEST_F(Simulator, OfflineEveryLoadFailsWithTheNetworkError) {
    // With a fill rate of 1 nothing is left to chance, so a failure below can only come from the
    // network state.
    auto sim = Make(R"({"*": {"latency": 0.2, "fill_rate": 1}})", true);
    auto banner = sim->CreateBanner("b");
    banner->OnBannerAdLoaded.Add([this] { journal.Add("banner loaded"); });
    banner->OnBannerAdLoadFailed.Add([this](gd::AdError e) {
        journal.Add("banner " + std::to_string(e.code) + " " + e.message);
    });
    // Asks for one load of each kind and waits 0.3 s, longer than the 0.2 s latency. All three
    // fall due together, so the answers are sorted to keep the comparison free of their order.
    auto loadAll = [&] {
        sim->LoadRewarded(
            "r", [this](std::shared_ptr<gd::RewardedAd> ad, std::optional<gd::AdError> e) {
                journal.Add(ad ? "rewarded loaded"
                               : "rewarded " + std::to_string(e->code) + " " + e->message);
            });
        sim->LoadInterstitial(
            "i", [this](std::shared_ptr<gd::InterstitialAd> ad, std::optional<gd::AdError> e) {
                journal.Add(ad ? "interstitial loaded"
                               : "interstitial " + std::to_string(e->code) + " " + e->message);
            });
        banner->LoadAd();
        Advance(0.3);
        auto seen = journal.Take();
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    // The network state is set through a static call and must be put back. The check that follows
    // is an EXPECT, which carries on after a mismatch, so the line switching the network on again
    // is still reached.
    gd::Device::SetOffline(true);
    EXPECT_EQ(loadAll(),
              (std::vector<std::string>{"banner 2 Network error", "interstitial 2 Network error",
                                        "rewarded 2 Network error"}));
    EXPECT_TRUE(sim->visibleBanners().empty());
    gd::Device::SetOffline(false);
    // The banner is the same object whose load failed a moment ago: a failure does not use it up.
    EXPECT_EQ(loadAll(), (std::vector<std::string>{"banner loaded", "interstitial loaded",
                                                   "rewarded loaded"}));
}

TEST_F(Simulator, ARewardedOverlayGrantsTheRewardWhenItsCountdownEnds) {
    auto* recorder = gd::GameObject::Create("app")->AddComponent<PauseRecorder>();
    auto sim = Make(R"({"r": {"latency": 0, "countdown": 5}})");
    // The first pass lets the countdown run out, the second closes by hand. Both must leave the
    // overlay gone and the app resumed.
    for (bool closeEarly : {false, true}) {
        std::shared_ptr<gd::RewardedAd> ad;
        sim->LoadRewarded(
            "r", [&](std::shared_ptr<gd::RewardedAd> a, std::optional<gd::AdError>) { ad = a; });
        Frames(1);
        ASSERT_TRUE(ad);
        Watch(ad);
        ad->Show([&](gd::AdReward) { journal.Add("reward"); });
        EXPECT_FALSE(ad->CanShowAd());  // shown once
        ASSERT_TRUE(sim->overlay());
        EXPECT_TRUE(sim->overlay()->rewarded);
        Frames(1);
        EXPECT_EQ(journal.Take(), (std::vector<std::string>{"opened", "impression"}));
        EXPECT_EQ(recorder->pauses, (std::vector<bool>{true}));
        if (closeEarly) {
            // Closed 2 s into a countdown of 5, so "closed" stands alone and the reward is
            // missing.
            Advance(2);
            sim->CloseOverlay();
            EXPECT_EQ(journal.Take(), (std::vector<std::string>{"closed"}));
        } else {
            // 4.8 s of 5 leave 0.2; the tolerance has room for the frame already run since Show.
            // Another 0.3 s passes the end, where the reward has to come before the close, with no
            // call to CloseOverlay.
            Advance(4.8);
            EXPECT_TRUE(journal.Take().empty());
            EXPECT_NEAR(sim->overlay()->remaining, 0.2, 0.05);
            Advance(0.3);
            EXPECT_EQ(journal.Take(), (std::vector<std::string>{"reward", "closed"}));
        }
        EXPECT_FALSE(sim->overlay());
        EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
        // The recorder serves both passes, so the second must start from an empty list.
        recorder->pauses.clear();
    }
}

TEST_F(Simulator, AShowFailureIsReportedWithThePlacementsError) {
    // A boolean true is a rate of 1, so the load fills and Show is certain to fail. The error code
    // and message of the placement serve display failures as they do failed loads.
    auto sim = Make(
        R"({"i": {"latency": 0, "show_failure": true, "error_code": 4, "error_message": "broken"}})");
    std::shared_ptr<gd::InterstitialAd> ad;
    sim->LoadInterstitial(
        "i", [&](std::shared_ptr<gd::InterstitialAd> a, std::optional<gd::AdError>) { ad = a; });
    Frames(1);
    ASSERT_TRUE(ad);
    Watch(ad);
    ad->Show();
    Frames(1);
    // The whole list is compared, so a failed show must also not report an opening, an impression
    // or a close.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"failed 4 broken"}));
    EXPECT_FALSE(sim->overlay());
}

// Loads and shows `count` interstitials one after the other on placement "i"; one letter per
// advert: "-" load failed, "F" failed to display, "S" shown and closed.
std::string LoadAndShow(gd::AdsSimulator& sim, int count, const std::function<void(int)>& frames) {
    std::string outcomes;
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<gd::InterstitialAd> ad;
        // Tells a load that failed from one that never answered; both leave the advert null, but
        // only the first may count as "-".
        bool answered = false;
        sim.LoadInterstitial(
            "i", [&](std::shared_ptr<gd::InterstitialAd> a, std::optional<gd::AdError>) {
                ad = a;
                answered = true;
            });
        frames(1);
        EXPECT_TRUE(answered);
        if (!ad) {
            outcomes += '-';
            continue;
        }
        // Stays "?" when neither event arrives, which the seeded test counts and expects to be
        // zero. The handlers write to this round's locals by reference, so the advert has to be
        // over before the round ends.
        char outcome = '?';
        ad->OnAdFullScreenContentFailed.Add([&](gd::AdError) { outcome = 'F'; });
        ad->OnAdFullScreenContentClosed.Add([&] { outcome = 'S'; });
        ad->Show();
        // Long enough for an advert with countdown 0 to open and end by itself; callers must use
        // such settings, since nothing here closes the overlay.
        frames(2);
        EXPECT_FALSE(sim.overlay());
        outcomes += outcome;
    }
    return outcomes;
}

TEST_F(Simulator, FillAndDisplayFailuresAreRatesDrawnFromTheSeededRandomSource) {
    const char* settings = R"({"i": {"latency": 0, "countdown": 0, "fill_rate": 0.7,
                                     "show_failure": 0.3}})";
    auto frames = [this](int n) { Frames(n); };
    std::vector<std::string> runs;
    for (std::uint64_t seed : {5u, 5u, 6u}) {
        // Seeding comes before the simulator is made and draws anything, so a run depends on its
        // seed alone.
        gd::Random::InitState(seed);
        auto sim = Make(settings);
        runs.push_back(LoadAndShow(*sim, 300, frames));
    }
    // The same seed gives the same answers; another seed others.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
    const std::string& r = runs[0];
    // Failed loads: 300 x 0.3 = 90 with a deviation of about 7.9, so 66 to 114. Failed displays:
    // 210 x 0.3 = 63 with a deviation of about 6.6, so 43 to 83.
    const auto count = [&](char c) { return std::count(r.begin(), r.end(), c); };
    // 30 % of 300 loads fail, 30 % of the 210 filled fail to display (within about 3 sigma).
    EXPECT_GT(count('-'), 66);
    EXPECT_LT(count('-'), 114);
    EXPECT_GT(count('F'), 43);
    EXPECT_LT(count('F'), 83);
    EXPECT_EQ(count('?'), 0);

    // Rates of 0 and 1 are never and always, and leave the random source alone.
    for (const auto& [json, expected] :
         {std::pair{R"({"i": {"latency": 0, "countdown": 0, "show_failure": true}})", "FFFF"},
          std::pair{R"({"i": {"latency": 0, "countdown": 0, "show_failure": 0}})", "SSSS"},
          std::pair{R"({"i": {"latency": 0, "countdown": 0, "fill_rate": 0}})", "----"}}) {
        gd::Random::InitState(9);
        // The first number after seed 9 is noted and the seed set again. If the four rounds drew
        // even once, the sequence would have moved on and the Next after them would give a
        // different number.
        const std::uint64_t untouched = gd::Random::Next();
        gd::Random::InitState(9);
        EXPECT_EQ(LoadAndShow(*Make(json), 4, frames), expected) << json;
        EXPECT_EQ(gd::Random::Next(), untouched) << json;
    }
}

TEST_F(Simulator, BannersShowLoadAgainWhenSetAndReportTaps) {
    auto* recorder = gd::GameObject::Create("app")->AddComponent<PauseRecorder>();
    // The first load is answered at 0.5 s, the reload is asked for at 2.5 s and answered at 3.0 s.
    // The looks at 0.6, 2.9 and 3.2 s therefore find one answer, none and one.
    auto sim = Make(R"({"b": {"latency": 0.5, "refresh": 2}})");
    auto banner = sim->CreateBanner("b");
    banner->OnBannerAdLoaded.Add([this] { journal.Add("loaded"); });
    banner->OnAdImpressionRecorded.Add([this] { journal.Add("impression"); });
    banner->OnAdFullScreenContentOpened.Add([this] { journal.Add("opened"); });
    banner->LoadAd();
    EXPECT_TRUE(sim->visibleBanners().empty());
    Advance(0.6);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"loaded", "impression"}));
    EXPECT_EQ(sim->visibleBanners(), (std::vector<std::string>{"b"}));
    Advance(2.3);  // the reload is asked for 2 s after the answer and takes its latency again
    EXPECT_TRUE(journal.Take().empty());
    Advance(0.3);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"loaded", "impression"}));
    // A tap on a banner pauses the app as a full-screen advert does, and it resumes within 0.6 s
    // without any call from the test.
    sim->TapBanner();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"opened"}));
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true}));
    Advance(0.6);
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
    banner->Destroy();
    EXPECT_TRUE(sim->visibleBanners().empty());
    // Five seconds would hold two more rounds of refresh and latency (2.5 s each), so silence
    // shows that Destroy ended the reloading too.
    Advance(5);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(Simulator, ARewardedSlotOnTheSimulatorEarnsItsReward) {
    // Components and the backend are held behind static calls and outlast a test, so the slot
    // starts from a cleared set and both are undone at the end.
    LW::MobileComponent::Clear();
    gd::MobileAds::SetBackend(Make(R"({"reward-main": {"latency": 0.3, "countdown": 3}})", true));
    auto section = std::make_shared<LW::Reward>();
    section->enable = true;
    section->cacheCount = 1;
    auto n = std::make_shared<LW::Network>();
    n->placementid = "reward-main";
    n->p = "sim";
    n->duration = 20;
    section->network = std::vector<std::shared_ptr<LW::Network>>{n};
    auto slot = LW::MobileComponent::AddComponent<LW::RewardedAdCom>(section, nullptr);
    // Passes the 0.3 s latency, so the one advert asked for by cacheCount must be in the buffer;
    // ShowAd below counts on it.
    Advance(0.5);
    ASSERT_EQ(slot->BufferRewardAd.size(), 1u);
    std::vector<bool> answers;
    slot->ShowAd([&](bool v) { answers.push_back(v); });
    // The countdown is 3 s: at 2.5 s the game must not have its answer yet, at 3.5 s it must have
    // exactly one, and that one true.
    Advance(2.5);
    EXPECT_TRUE(answers.empty());
    Advance(1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    LW::MobileComponent::Clear();
    gd::MobileAds::SetBackend(nullptr);
}

TEST_F(Simulator, ShippedSettingsCoverEveryShippedPlacement) {
    // Reset first, so that settings changed by an earlier test are not the ones checked.
    gd::Settings::Reset();
    gd::AdsSimulatorOptions options;
    std::string error;
    ASSERT_TRUE(gd::AdsSimulatorOptions::Parse(gd::Settings::Document().at("ads_simulator"),
                                               options, error))
        << error;
    auto root = LW::ConfigJson::ParseRootObject(
        gd::ContentPaths::ReadText("packaged/config.json").value_or(""));
    // Stops here if the packaged configuration did not parse, since the loop reads through both
    // pointers.
    ASSERT_TRUE(root && root->ad);
    // The shared base type lets one loop go over the four kinds of section; one without a network
    // list adds nothing. The ids are looked up in placements and not through For, which would
    // answer an unnamed placement with the defaults and hide the gap.
    for (const std::shared_ptr<LW::AdCommon>& section :
         {std::shared_ptr<LW::AdCommon>(root->ad->banner),
          std::shared_ptr<LW::AdCommon>(root->ad->autobanner),
          std::shared_ptr<LW::AdCommon>(root->ad->reward),
          std::shared_ptr<LW::AdCommon>(root->ad->interaction)})
        for (const auto& n : section->network.value_or(std::vector<std::shared_ptr<LW::Network>>{}))
            EXPECT_TRUE(options.placements.count(n->placementid.value_or("")))
                << n->placementid.value_or("");
}

}  // namespace
}  // namespace gdtest
