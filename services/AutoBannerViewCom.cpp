/*
 * Shows one banner view and turns its callbacks into reports to the advert sink. ShowAd picks a
 * placement through the base class, creates the view, attaches the handlers and loads it; it sets
 * no timer and tries no second candidate. The handlers run on the main thread through OnMain and
 * share a Request record with Dispose, whose destroyed flag silences events that arrive late.
 */
#include "services/AutoBannerViewCom.h"

#include "platform/engine/Debug.h"

namespace LW {

void AutoBannerViewCom::InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* sink) {
    gd::Debug::Log("AutoBanner广告初始化!");
    slotId = SlotIdType::Banner;
    BaseMobile::InIt(std::move(adCommon), sink);
}

void AutoBannerViewCom::ShowAd(std::function<void(bool)>) {
    if (!adcom) {
        gd::Debug::Log("Banner: nothing to show, the section is disabled or missing");
        return;
    }
    auto r = std::make_shared<Request>();
    r->id = placementid();
    if (r->id.empty()) {
        gd::Debug::Log("Banner: no placement to request (no candidate, or none with a weight)");
        return;
    }
    auto view = gd::BannerView::Create(r->id);
    if (!view) return;
    banner = view;
    current_ = r;
    // Held strongly: a view that a second show leaves behind still reports, as it still shows.
    view->OnBannerAdLoaded.Add(OnMain<AutoBannerViewCom>([r](AutoBannerViewCom& self) {
        if (r->destroyed) return;
        if (auto* e = self.adEvent()) {
            // The request and its outcome are reported together on each load, as a refresh by the
            // SDK does not pass through ShowAd.
            e->BAdReq(self.slotId, NetStatus());
            e->BPlaceReq(self.slotId, NetStatus(), "m0", r->id, self.P());
            e->BPlaceLoad(self.slotId, "c0", "m0", r->id, self.P());
            e->BAdImp(self.slotId, r->id, "c0", self.P(), self.reqTimeDiffToStr(0));
        }
    }));
    view->OnBannerAdLoadFailed.Add(
        OnMain<AutoBannerViewCom>([r](AutoBannerViewCom& self, gd::AdError err) {
            if (r->destroyed) return;
            if (auto* e = self.adEvent()) {
                const std::string code = std::to_string(err.code);
                // A failure also reports the request first, then the placement error and the slot
                // error.
                e->BAdReq(self.slotId, NetStatus());
                e->BPlaceReq(self.slotId, NetStatus(), "m0", r->id, self.P());
                e->BPlaceError(self.slotId, "c0", "m0", r->id, self.P(), code, err.message,
                               NetStatus());
                e->BAdError(self.slotId, NetStatus(), code, err.message);
            }
        }));
    view->OnAdFullScreenContentOpened.Add(OnMain<AutoBannerViewCom>([r](AutoBannerViewCom& self) {
        if (r->destroyed) return;
        if (auto* e = self.adEvent()) e->BAdClick(self.slotId, r->id, "c0", self.P());
    }));
    // Loading comes last, once the handlers are attached, so that no result is missed.
    view->LoadAd();
}

void AutoBannerViewCom::Dispose() {
    if (banner) {
        banner->Destroy();
        banner.reset();
    }
    // An event already posted to the main thread can still run after Destroy; the flag makes its
    // handler return.
    if (current_) current_->destroyed = true;
}

}  // namespace LW
