#pragma once
// The interstitial slot: the rewarded slot's cycle of buffering, top-up, fail-over, expiry sweep
// and show (FullScreenSlot), without a reward. A shown interstitial answers true when it is
// closed, false when it failed to show or nothing could be shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "services/FullScreenSlot.h"

namespace LW {

class InterstitialAdCom : public FullScreenSlot<InterstitialAdCom, gd::InterstitialAd> {
  public:
    void InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent) override;
    void ShowAd(std::function<void(bool)> _eventBAd) override;

    std::shared_ptr<Record> Interstitial;                       // taken by the last show request
    std::vector<std::shared_ptr<Record>> BufferInterstitialAd;  // oldest first
    std::vector<std::shared_ptr<Record>> CacheBufferInterstitialAd;  // scratch list of the sweep
    std::string adId;    // placement of the slot's latest request
    int CacheIndex = 0;  // above 0 while a top-up is under way

  private:
    friend class FullScreenSlot<InterstitialAdCom, gd::InterstitialAd>;
    static constexpr const char* kShowLog = "插页广告缓存次数：";

    void InItInterstitialAd();
    void ShowInterstitialAd();

    std::shared_ptr<Record>& Shown() { return Interstitial; }
    std::vector<std::shared_ptr<Record>>& Buffer() { return BufferInterstitialAd; }
    std::vector<std::shared_ptr<Record>>& Expired() { return CacheBufferInterstitialAd; }
    int& Counter() { return CacheIndex; }
    void Present(Record& r) { r.ad->Show(); }
    // The placement the advert on screen came from, not the slot's latest request.
    const std::string& ClickedAdId() { return Interstitial->adId; }
    void Closed();
};

}  // namespace LW
