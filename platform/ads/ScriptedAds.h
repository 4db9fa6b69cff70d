#pragma once
// The test backend of the advertising SDK: nothing happens by itself. Every load request is
// recorded and waits until the test answers it; every advert and banner it hands out is kept so
// that the test can raise its events. With offThread(true), answers and events are delivered from
// another thread (joined before the call returns), as a real SDK may deliver them.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"

namespace gd {

enum class AdFormat { Rewarded, Interstitial, Banner };

class ScriptedAds;

class ScriptedRewardedAd final : public RewardedAd {
  public:
    ScriptedRewardedAd(std::string adUnitId, ScriptedAds* owner)
        : RewardedAd(std::move(adUnitId)), owner_(owner) {}
    bool CanShowAd() override { return canShow && !destroyed; }
    void Destroy() override { destroyed = true; }
    void Show(std::function<void(AdReward)> onReward) override;

    // Test side.
    bool canShow = true;
    bool destroyed = false;
    int shows = 0;
    void Impression();
    void Click();
    void FailShow(AdError error);
    void EarnReward(AdReward reward = {"coin", 1});
    void Close();

  private:
    ScriptedAds* owner_;
    std::function<void(AdReward)> onReward_;
};

class ScriptedInterstitialAd final : public InterstitialAd {
  public:
    ScriptedInterstitialAd(std::string adUnitId, ScriptedAds* owner)
        : InterstitialAd(std::move(adUnitId)), owner_(owner) {}
    bool CanShowAd() override { return canShow && !destroyed; }
    void Destroy() override { destroyed = true; }
    void Show() override { ++shows; }

    bool canShow = true;
    bool destroyed = false;
    int shows = 0;
    void Impression();
    void Click();
    void FailShow(AdError error);
    void Close();

  private:
    ScriptedAds* owner_;
};

class ScriptedBannerView final : public BannerView {
  public:
    ScriptedBannerView(std::string adUnitId, ScriptedAds* owner)
        : BannerView(std::move(adUnitId)), owner_(owner) {}
    void LoadAd() override { ++loads; }
    void Destroy() override { destroyed = true; }

    int loads = 0;
    bool destroyed = false;
    void Loaded();
    void LoadFailed(AdError error);
    void Opened();
    void Impression();

  private:
    ScriptedAds* owner_;
};

class ScriptedAds final : public IAdsBackend {
  public:
    struct LoadRequest {
        AdFormat format;
        std::string adUnitId;
        bool answered = false;
        RewardedAd::LoadCallback rewarded;
        InterstitialAd::LoadCallback interstitial;
    };

    void Initialize(std::function<void()> done) override;
    void LoadRewarded(const std::string& adUnitId, RewardedAd::LoadCallback done) override;
    void LoadInterstitial(const std::string& adUnitId, InterstitialAd::LoadCallback done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override;

    // Deliver answers and events from another thread.
    void offThread(bool on) { offThread_ = on; }
    // Initialisation waits for CompleteInitialize unless this is on (the default).
    void initializeAtOnce(bool on) { initializeAtOnce_ = on; }
    void CompleteInitialize();
    int initializeCalls() const { return initializeCalls_; }

    // Every load request so far, oldest first.
    const std::vector<LoadRequest>& loads() const { return loads_; }
    std::vector<std::string> loadedIds(AdFormat format) const;
    int unanswered(AdFormat format) const;
    // Answers the oldest unanswered load of the format with an advert (returned) or an error.
    std::shared_ptr<ScriptedRewardedAd> FillRewarded();
    std::shared_ptr<ScriptedInterstitialAd> FillInterstitial();
    void Fail(AdFormat format, AdError error);

    const std::vector<std::shared_ptr<ScriptedBannerView>>& banners() const { return banners_; }
    const std::vector<std::shared_ptr<ScriptedRewardedAd>>& rewardedAds() const {
        return rewardedAds_;
    }
    const std::vector<std::shared_ptr<ScriptedInterstitialAd>>& interstitialAds() const {
        return interstitialAds_;
    }

    // Runs `fn` on this backend's delivery thread (the caller's, or another one).
    void Deliver(const std::function<void()>& fn) const;

  private:
    LoadRequest* Oldest(AdFormat format);

    bool offThread_ = false;
    bool initializeAtOnce_ = true;
    int initializeCalls_ = 0;
    std::vector<std::function<void()>> initializeWaiting_;
    std::vector<LoadRequest> loads_;
    std::vector<std::shared_ptr<ScriptedBannerView>> banners_;
    std::vector<std::shared_ptr<ScriptedRewardedAd>> rewardedAds_;
    std::vector<std::shared_ptr<ScriptedInterstitialAd>> interstitialAds_;
};

}  // namespace gd
