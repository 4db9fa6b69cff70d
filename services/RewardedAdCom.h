#pragma once
// The rewarded slot: keeps loaded adverts ready, tops the buffer up from the section's
// placements with fail-over, drops adverts that waited an hour, shows the oldest on request
// (FullScreenSlot) and answers true once the user earned the reward (false when nothing could be
// shown; nothing when the advert is closed before the reward).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "services/FullScreenSlot.h"

namespace LW {

class RewardedAdCom : public FullScreenSlot<RewardedAdCom, gd::RewardedAd> {
  public:
    void InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent) override;
    void ShowAd(std::function<void(bool)> _eventBAd) override;

    std::shared_ptr<Record> Rewarded;                          // taken by the last show request
    std::vector<std::shared_ptr<Record>> BufferRewardAd;       // oldest first
    std::vector<std::shared_ptr<Record>> CacheBufferRewardAd;  // scratch list of the sweep
    std::string adId;     // placement of the slot's latest request
    int cachaeIndex = 0;  // above 0 while a top-up is under way

  private:
    friend class FullScreenSlot<RewardedAdCom, gd::RewardedAd>;
    static constexpr const char* kShowLog = "激励广告缓存次数：";

    void InItRewardedAd();
    void ShowRewardedAd();

    std::shared_ptr<Record>& Shown() { return Rewarded; }
    std::vector<std::shared_ptr<Record>>& Buffer() { return BufferRewardAd; }
    std::vector<std::shared_ptr<Record>>& Expired() { return CacheBufferRewardAd; }
    int& Counter() { return cachaeIndex; }
    void Present(Record& r);
    // The slot's latest request, which a top-up may have moved on from the advert on screen.
    const std::string& ClickedAdId() { return adId; }
    void Closed();
};

}  // namespace LW
