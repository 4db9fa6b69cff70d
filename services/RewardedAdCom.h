#pragma once
// The rewarded slot: keeps loaded adverts ready, tops the buffer up from the section's
// placements with fail-over, drops adverts that waited an hour, shows the oldest on request and
// answers true once the user earned the reward (false when nothing could be shown).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "services/BaseMobile.h"
#include "services/Mobile.h"

namespace LW {

class RewardedAdCom : public BaseMobile {
  public:
    using Record = Mobile<std::shared_ptr<gd::RewardedAd>>;

    void InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent) override;
    void ShowAd(std::function<void(bool)> _eventBAd) override;

    std::shared_ptr<Record> Rewarded;                          // taken by the last show request
    std::vector<std::shared_ptr<Record>> BufferRewardAd;       // oldest first
    std::vector<std::shared_ptr<Record>> CacheBufferRewardAd;  // scratch list of the sweep
    std::string adId;     // placement of the slot's latest request
    int cachaeIndex = 0;  // above 0 while a top-up is under way

  private:
    void InItRewardedAd();
    void ReqAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void Sweep();
    void OnLoaded(const std::string& id, std::shared_ptr<gd::RewardedAd> ad,
                  std::optional<gd::AdError> error);
    // Events of the advert on screen; those of any other advert are stale and dropped.
    bool IsShown(const gd::RewardedAd* ad) const;
};

}  // namespace LW
