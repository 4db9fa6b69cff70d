/*
 * Routes advert calls to whichever backend is set, with a fallback whose loads all fail. The
 * static Load and Create functions fetch the backend and hand their arguments on, so the backend
 * decides when completions run. One locked slot holds it and is never empty, since setting null
 * puts the fallback back.
 */
#include "platform/ads/MobileAds.h"

namespace gd {
namespace {

const AdError kNoSdk{-1, "no advertising SDK"};

class NoBanner final : public BannerView {
  public:
    using BannerView::BannerView;
    // The failure is raised inside LoadAd itself, so a handler must be added before the call to
    // hear it.
    void LoadAd() override { OnBannerAdLoadFailed.Raise(kNoSdk); }
    void Destroy() override {}
};

// Stands in until the host picks a backend: every load fails, nothing is ever shown.
class NoAds final : public IAdsBackend {
  public:
    void Initialize(std::function<void()> done) override {
        if (done) done();
    }
    void LoadRewarded(const std::string&, RewardedAd::LoadCallback done) override {
        if (done) done(nullptr, kNoSdk);
    }
    void LoadInterstitial(const std::string&, InterstitialAd::LoadCallback done) override {
        if (done) done(nullptr, kNoSdk);
    }
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override {
        return std::make_shared<NoBanner>(adUnitId);
    }
};

std::mutex backendMutex;
std::shared_ptr<IAdsBackend>& current() {
    static std::shared_ptr<IAdsBackend> b = std::make_shared<NoAds>();
    return b;
}

}  // namespace

void MobileAds::SetBackend(std::shared_ptr<IAdsBackend> backend) {
    std::lock_guard lock(backendMutex);
    current() = backend ? std::move(backend) : std::make_shared<NoAds>();
}

// Returns a copy of the pointer, so the lock is released before the backend is used: a completion
// may call SetBackend without deadlock, and a replaced backend lives until the running call ends.
std::shared_ptr<IAdsBackend> MobileAds::backend() {
    std::lock_guard lock(backendMutex);
    return current();
}

void MobileAds::Initialize(std::function<void()> done) {
    backend()->Initialize(std::move(done));
}

void RewardedAd::Load(const std::string& adUnitId, LoadCallback done) {
    MobileAds::backend()->LoadRewarded(adUnitId, std::move(done));
}

void InterstitialAd::Load(const std::string& adUnitId, LoadCallback done) {
    MobileAds::backend()->LoadInterstitial(adUnitId, std::move(done));
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId) {
    return MobileAds::backend()->CreateBanner(adUnitId);
}

}  // namespace gd
