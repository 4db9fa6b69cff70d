#pragma once
// The advertising SDK as the game sees it, shaped like a mobile SDK with mediation: initialise
// once; load rewarded and interstitial adverts for an ad-unit id (the completion brings an advert
// or an error), ask whether one can be shown, show it, destroy it; create banner views anchored at
// the bottom of the screen, load and destroy them. Adverts and banners raise events.
//
// Threads: completions and events may arrive on any thread, as a real SDK delivers them. Whoever
// handles them brings the work to the main thread (MainThread::Post). Handlers may be added from
// the main thread while an event is raised on another.
//
// The backend is chosen by the host: the desktop simulator (AdsSimulator), the scripted test
// backend (ScriptedAds), or, when none is set, one that fails every load.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gd {

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// One kind of event with any number of handlers.
template <class... Args>
class AdEvent {
  public:
    void Add(std::function<void(Args...)> handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    // Runs the handlers outside the lock, so that a handler may add or clear handlers.
    void Raise(Args... args) const {
        std::vector<std::function<void(Args...)>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy) h(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void(Args...)>> handlers_;
};

// What rewarded and interstitial adverts share.
class FullScreenAd {
  public:
    explicit FullScreenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    // Whether Show would bring the advert up now (not expired, not shown before, not destroyed).
    virtual bool CanShowAd() = 0;
    // Releases the advert; no event follows.
    virtual void Destroy() = 0;

    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<AdError> OnAdFullScreenContentFailed;
    AdEvent<> OnAdFullScreenContentClosed;

  private:
    std::string adUnitId_;
};

class RewardedAd : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    // Loads through the current backend; exactly one of advert and error is set.
    static void Load(const std::string& adUnitId, LoadCallback done);
    // `onReward` runs when the user has earned the reward.
    virtual void Show(std::function<void(AdReward)> onReward) = 0;
};

class InterstitialAd : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, LoadCallback done);
    virtual void Show() = 0;
};

// A standard-size banner at the bottom of the screen. A loaded banner shows itself; the SDK may
// load it again by itself later (each time raising OnBannerAdLoaded).
class BannerView {
  public:
    explicit BannerView(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Creates a banner view through the current backend.
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId);

    const std::string& adUnitId() const { return adUnitId_; }
    virtual void LoadAd() = 0;
    // Takes the banner off the screen and releases it; no event follows.
    virtual void Destroy() = 0;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<AdError> OnBannerAdLoadFailed;
    AdEvent<> OnAdFullScreenContentOpened;  // the user tapped the banner
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;

  private:
    std::string adUnitId_;
};

class IAdsBackend {
  public:
    virtual ~IAdsBackend() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, RewardedAd::LoadCallback done) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId,
                                  InterstitialAd::LoadCallback done) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) = 0;
};

class MobileAds {
  public:
    // The completion may come on any thread.
    static void Initialize(std::function<void()> done);
    static void SetBackend(std::shared_ptr<IAdsBackend> backend);
    // The current backend (one that fails every load when none was set).
    static std::shared_ptr<IAdsBackend> backend();
};

}  // namespace gd
