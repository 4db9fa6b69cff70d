#pragma once
// The self-refreshing banner: one view, loaded once; the SDK refreshes it by itself and the slot
// only reports each load result.
#include <memory>
#include <string>

#include "platform/ads/MobileAds.h"
#include "services/BaseMobile.h"

namespace LW {

class AutoBannerViewCom : public BaseMobile {
  public:
    void InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent) override;
    // The argument is ignored: a banner never answers.
    void ShowAd(std::function<void(bool)> _eventBAd) override;
    void Dispose() override;

    std::shared_ptr<gd::BannerView> banner;

  private:
    struct Request {
        std::string id;
        bool destroyed = false;
    };
    std::shared_ptr<Request> current_;
};

}  // namespace LW
