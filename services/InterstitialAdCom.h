#pragma once
// The interstitial slot: the rewarded slot's cycle of buffering, top-up, fail-over, expiry sweep
// and show, without a reward. A shown interstitial answers true when it is closed, false when it
// failed to show or nothing could be shown.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "services/BaseMobile.h"
#include "services/Mobile.h"

namespace LW {

class InterstitialAdCom : public BaseMobile {
  public:
    using Record = Mobile<std::shared_ptr<gd::InterstitialAd>>;

    void InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent) override;
    void ShowAd(std::function<void(bool)> _eventBAd) override;

    std::shared_ptr<Record> Interstitial;                       // taken by the last show request
    std::vector<std::shared_ptr<Record>> BufferInterstitialAd;  // oldest first
    std::vector<std::shared_ptr<Record>> CacheBufferInterstitialAd;  // scratch list of the sweep
    std::string adId;    // placement of the slot's latest request
    int CacheIndex = 0;  // above 0 while a top-up is under way

  private:
    void InItInterstitialAd();
    void ReqAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void Sweep();
    void OnLoaded(const std::string& id, std::shared_ptr<gd::InterstitialAd> ad,
                  std::optional<gd::AdError> error);
    bool IsShown(const gd::InterstitialAd* ad) const;
};

}  // namespace LW
