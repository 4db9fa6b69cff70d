/*
 * Plays an advertising SDK on the engine's clock. Requests become timed tasks in one list, which
 * the engine's hook works off through Tick; a load task settles its outcome from the network state
 * and a random draw, then answers through Deliver. A loaded full-screen advert hands itself to
 * ShowFullScreen when shown, and showing_ holds the one on screen until EndOverlay clears it.
 * Banners are tracked by weak reference, so whoever asked for one owns it. When the engine drops
 * the hook, both the tasks and the overlay are forgotten.
 */
#include "platform/ads/AdsSimulator.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/ads/AdsSimulatorView.h"
#include "platform/device/Device.h"
#include "platform/device/Settings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace gd {

// A full-screen advert on its way to the screen or on it.
struct AdsSimulator::FullScreen {
    // Shared, so the advert outlives the game's own reference until its last event is out.
    std::shared_ptr<FullScreenAd> ad;
    bool rewarded = false;
    std::function<void(AdReward)> onReward;
    bool rewardGiven = false;
};

namespace {

// Good for one showing: Show sets shown_ before the simulator decides, so an advert that fails to
// display is used up too. Destroy only bars a later Show and does not take down an overlay already
// up. The weak link keeps adverts from holding the simulator alive.
class SimRewardedAd final : public RewardedAd, public std::enable_shared_from_this<SimRewardedAd> {
  public:
    SimRewardedAd(std::string id, std::weak_ptr<AdsSimulator> sim)
        : RewardedAd(std::move(id)), sim_(std::move(sim)) {}
    bool CanShowAd() override { return !shown_ && !destroyed_; }
    void Destroy() override { destroyed_ = true; }
    void Show(std::function<void(AdReward)> onReward) override {
        if (!CanShowAd()) return;
        shown_ = true;
        if (auto sim = sim_.lock()) {
            auto fs = std::make_shared<AdsSimulator::FullScreen>();
            fs->ad = shared_from_this();
            fs->rewarded = true;
            fs->onReward = std::move(onReward);
            sim->ShowFullScreen(fs);
        }
    }

  private:
    std::weak_ptr<AdsSimulator> sim_;
    bool shown_ = false, destroyed_ = false;
};

// Same life as the rewarded advert, but its record leaves `rewarded` false, so the end of the
// countdown pays nothing.
class SimInterstitialAd final : public InterstitialAd,
                                public std::enable_shared_from_this<SimInterstitialAd> {
  public:
    SimInterstitialAd(std::string id, std::weak_ptr<AdsSimulator> sim)
        : InterstitialAd(std::move(id)), sim_(std::move(sim)) {}
    bool CanShowAd() override { return !shown_ && !destroyed_; }
    void Destroy() override { destroyed_ = true; }
    void Show() override {
        if (!CanShowAd()) return;
        shown_ = true;
        if (auto sim = sim_.lock()) {
            auto fs = std::make_shared<AdsSimulator::FullScreen>();
            fs->ad = shared_from_this();
            sim->ShowFullScreen(fs);
        }
    }

  private:
    std::weak_ptr<AdsSimulator> sim_;
    bool shown_ = false, destroyed_ = false;
};

}  // namespace

// LoadAd is ignored while a load is pending and after Destroy. `visible` turns true at the first
// filled load and stays so through failed reloads; only Destroy clears it.
struct AdsSimulator::Banner final : BannerView, std::enable_shared_from_this<AdsSimulator::Banner> {
    Banner(std::string id, std::weak_ptr<AdsSimulator> s)
        : BannerView(std::move(id)), sim(std::move(s)) {}
    void LoadAd() override {
        if (destroyed || loading) return;
        if (auto s = sim.lock()) s->LoadBanner(shared_from_this());
    }
    void Destroy() override {
        destroyed = true;
        visible = false;
    }
    std::weak_ptr<AdsSimulator> sim;
    bool visible = false;
    bool destroyed = false;
    bool loading = false;
};

namespace {
// Lives in the engine's hook: when that engine goes, the simulator forgets what it had scheduled
// on its clock.
struct HookToken {
    std::weak_ptr<AdsSimulator> sim;
    std::function<void()> onDrop;
    ~HookToken() {
        if (onDrop) onDrop();
    }
};
}  // namespace

std::shared_ptr<AdsSimulator> AdsSimulator::Install(bool closeByButton) {
    AdsSimulatorOptions options = AdsSimulatorOptions::FromSettings();
    // The argument overrides whatever the settings gave for autoClose.
    options.autoClose = !closeByButton;
#ifdef __EMSCRIPTEN__
    // The page has one thread: answers come from the simulator's timers on it.
    options.workerThread = false;
#endif
    auto sim = std::make_shared<AdsSimulator>(std::move(options));
    MobileAds::SetBackend(sim);
    if (Engine::HasCurrent()) AdsSimulatorView::Attach(sim);
    return sim;
}

AdsSimulator::AdsSimulator(AdsSimulatorOptions options) : options_(std::move(options)) {}
AdsSimulator::~AdsSimulator() = default;

// Unscaled, so a zero time scale does not hold up adverts. Without an engine the clock stands at
// 0.
double AdsSimulator::Now() const {
    return Engine::HasCurrent() ? Time::unscaledTime() : 0;
}

// Keeps one hook per engine. Only the lambda given to the engine holds the token after this call,
// so hook_ expires exactly when the engine lets go of that lambda; the token's destructor then
// clears the schedule, whose due times belonged to the old clock, and the next After hooks the
// engine current by then.
void AdsSimulator::EnsureHook() {
    if (!hook_.expired() || !Engine::HasCurrent()) return;
    auto token = std::make_shared<HookToken>();
    std::weak_ptr<AdsSimulator> weak = weak_from_this();
    token->onDrop = [weak] {
        if (auto s = weak.lock()) {
            s->tasks_.clear();
            s->showing_.reset();
        }
    };
    hook_ = token;
    Engine::Current().AddHook(FrameStage::Tick, [weak, token] {
        if (auto s = weak.lock()) s->Tick();
    });
}

void AdsSimulator::After(double seconds, std::function<void()> task) {
    EnsureHook();
    tasks_.push_back({Now() + seconds, nextOrder_++, std::move(task)});
}

// Due tasks are moved out of the list before any runs, because a task may call After and change
// tasks_. Whatever it adds, even with a delay of 0, waits for a later Tick.
void AdsSimulator::Tick() {
    const double now = Now();
    std::vector<Task> due;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        // The small margin lets a task through when rounding puts its due time a hair above now.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
    // Equal due times run in the order they were scheduled: with a countdown of 0, the opening
    // task still comes before the reward task.
    std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& t : due) t.run();
}

// The caller blocks until the worker is done. That keeps the by-reference captures of the lambdas
// passed here valid, and lets a handler call back into the simulator while the main thread is not
// touching its state.
void AdsSimulator::Deliver(std::function<void()> fn) const {
    if (!options_.workerThread) return fn();
    std::thread worker(std::move(fn));
    worker.join();
}

AdError AdsSimulator::NetworkError() {
    return AdError{kNetworkErrorCode, "Network error"};
}

bool AdsSimulator::Chance(double p) {
    if (p >= 1) return true;
    if (p <= 0) return false;
    // With p = 0.3 a draw of 0.25 succeeds and one of 0.4 does not.
    return static_cast<double>(Random::value()) < p;
}

void AdsSimulator::Initialize(std::function<void()> done) {
    After(0.1, [this, done] {
        if (done) Deliver(done);
    });
}

void AdsSimulator::LoadRewarded(const std::string& adUnitId, RewardedAd::LoadCallback done) {
    const SimulatedPlacement& p = options_.For(adUnitId);
    // The capture copies the placement's settings, though `p` is a reference outside the lambda.
    After(p.latency, [this, adUnitId, done, p] {
        // Tested when the answer is due, so losing the network during the latency fails the load.
        if (Device::offline()) {
            if (done) Deliver([&] { done(nullptr, NetworkError()); });
        } else if (Chance(p.fill_rate)) {
            std::shared_ptr<RewardedAd> ad =
                std::make_shared<SimRewardedAd>(adUnitId, weak_from_this());
            if (done) Deliver([&] { done(ad, std::nullopt); });
        } else if (done) {
            Deliver([&] { done(nullptr, AdError{p.error_code, p.error_message}); });
        }
    });
}

void AdsSimulator::LoadInterstitial(const std::string& adUnitId,
                                    InterstitialAd::LoadCallback done) {
    const SimulatedPlacement& p = options_.For(adUnitId);
    After(p.latency, [this, adUnitId, done, p] {
        if (Device::offline()) {
            if (done) Deliver([&] { done(nullptr, NetworkError()); });
        } else if (Chance(p.fill_rate)) {
            std::shared_ptr<InterstitialAd> ad =
                std::make_shared<SimInterstitialAd>(adUnitId, weak_from_this());
            if (done) Deliver([&] { done(ad, std::nullopt); });
        } else if (done) {
            Deliver([&] { done(nullptr, AdError{p.error_code, p.error_message}); });
        }
    });
}

std::shared_ptr<BannerView> AdsSimulator::CreateBanner(const std::string& adUnitId) {
    auto b = std::make_shared<Banner>(adUnitId, weak_from_this());
    // Entries of freed banners are swept out here, so the list does not grow with every banner
    // ever made.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& w) { return w.expired(); });
    banners_.push_back(b);
    return b;
}

void AdsSimulator::LoadBanner(const std::shared_ptr<Banner>& b) {
    b->loading = true;
    const SimulatedPlacement& p = options_.For(b->adUnitId());
    std::weak_ptr<Banner> weak = b;
    After(p.latency, [this, weak, p] {
        auto banner = weak.lock();
        if (!banner || banner->destroyed) return;
        banner->loading = false;
        if (Device::offline()) {
            Deliver([&] { banner->OnBannerAdLoadFailed.Raise(NetworkError()); });
        } else if (Chance(p.fill_rate)) {
            banner->visible = true;
            Deliver([&] {
                banner->OnBannerAdLoaded.Raise();
                banner->OnAdImpressionRecorded.Raise();
            });
        } else {
            Deliver([&] {
                banner->OnBannerAdLoadFailed.Raise(AdError{p.error_code, p.error_message});
            });
        }
        // Runs after a failure as well as a fill, so an unfilled banner tries again; each reload
        // books the next, until the banner is destroyed or freed.
        if (p.refresh > 0)
            After(p.refresh, [this, weak] {
                if (auto again = weak.lock(); again && !again->destroyed) LoadBanner(again);
            });
    });
}

void AdsSimulator::ShowFullScreen(const std::shared_ptr<FullScreen>& fs) {
    const SimulatedPlacement& p = options_.For(fs->ad->adUnitId());
    // An overlay already up refuses the newcomer before any draw is made.
    if (showing_ || Chance(p.show_failure)) {
        const AdError err = showing_ ? AdError{p.error_code, "another advert is on screen"}
                                     : AdError{p.error_code, p.error_message};
        // The failure is reported from a later Tick, not from inside the caller's Show.
        After(0, [this, fs, err] {
            Deliver([&] { fs->ad->OnAdFullScreenContentFailed.Raise(err); });
        });
        return;
    }
    // The slot is taken at once, so a second Show in the same frame is refused although the first
    // has not opened yet.
    showing_ = fs;
    showEnds_ = Now() + p.countdown;
    After(0, [this, fs] {
        if (showing_ != fs) return;
        if (options_.pausesGame && Engine::HasCurrent())
            Engine::Current().SendApplicationPause(true);
        Deliver([&] {
            fs->ad->OnAdFullScreenContentOpened.Raise();
            fs->ad->OnAdImpressionRecorded.Raise();
        });
    });
    After(p.countdown, [this, fs] {
        // After an early close showing_ is empty or holds another advert, so this task ends here
        // and no reward is paid.
        if (showing_ != fs) return;
        if (fs->rewarded && fs->onReward && !fs->rewardGiven) {
            fs->rewardGiven = true;
            Deliver([&] { fs->onReward(AdReward{"reward", 1}); });
        }
        // Otherwise the overlay stays, its reward already granted, until CloseOverlay.
        if (options_.autoClose) EndOverlay();
    });
}

void AdsSimulator::EndOverlay() {
    // The slot is emptied before the event, so a handler may show the next advert right away and a
    // repeated close does nothing. That next advert opens in a later Tick, which puts its pause
    // notice after the resume sent below.
    auto fs = std::exchange(showing_, nullptr);
    if (!fs) return;
    Deliver([&] { fs->ad->OnAdFullScreenContentClosed.Raise(); });
    if (options_.pausesGame && Engine::HasCurrent()) Engine::Current().SendApplicationPause(false);
}

std::optional<AdsSimulator::Overlay> AdsSimulator::overlay() const {
    if (!showing_) return std::nullopt;
    // With a countdown of 5, two seconds in gives 3; after the end it stays at 0 while the overlay
    // waits for its button.
    return Overlay{showing_->ad->adUnitId(), showing_->rewarded, std::max(0.0, showEnds_ - Now())};
}

std::vector<std::string> AdsSimulator::visibleBanners() const {
    std::vector<std::string> ids;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible && !b->destroyed) ids.push_back(b->adUnitId());
    return ids;
}

void AdsSimulator::CloseOverlay() {
    EndOverlay();
}

void AdsSimulator::TapOverlay() {
    if (auto fs = showing_) Deliver([&] { fs->ad->OnAdClicked.Raise(); });
}

void AdsSimulator::TapBanner() {
    std::shared_ptr<Banner> top;
    // The last match wins: the newest visible banner, which is also the one the view names.
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible && !b->destroyed) top = b;
    if (!top) return;
    Deliver([&] {
        top->OnAdFullScreenContentOpened.Raise();
        top->OnAdClicked.Raise();
    });
    // The tap opens a page outside the game; the player comes back a moment later.
    if (options_.pausesGame && Engine::HasCurrent()) {
        Engine::Current().SendApplicationPause(true);
        After(0.5, [] {
            if (Engine::HasCurrent()) Engine::Current().SendApplicationPause(false);
        });
    }
}

}  // namespace gd
