#pragma once
// The timed-refresh banner: from the first show on, the banner is replaced by a fresh request
// every `duration` seconds of the current candidate; a failed load fails over at once through
// the remaining placements; an impression puts the whole section back in play.
#include <memory>
#include <string>

#include "platform/ads/MobileAds.h"
#include "services/BaseMobile.h"

namespace LW {

class BannerViewCom : public BaseMobile {
  public:
    void InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent) override;
    // The argument is ignored: a banner never answers.
    void ShowAd(std::function<void(bool)> _eventBAd) override;
    void Dispose() override;

    std::shared_ptr<gd::BannerView> Banner;  // the view in use

  private:
    // One banner request: the placement it was made for, and whether the slot has destroyed its
    // view (events still on their way for it are dropped).
    struct Request {
        std::string id;
        std::shared_ptr<gd::BannerView> view;
        bool destroyed = false;
    };
    void ReqAd();
    void DestroyBanner();
    void OnLoadFailed(Request& r, const gd::AdError& error);

    std::shared_ptr<Request> current_;
};

}  // namespace LW
