/*
 * Keeps a banner up by replacing it on a timer. ShowAd destroys the old view, reports a request
 * and calls ReqAd, which picks a placement, attaches handlers to a new view and loads it; ShowAd
 * also leaves itself in UpdateAction for the base class's OnUpdate to repeat. A failed load goes
 * back to ReqAd while candidates remain.
 */
#include "services/BannerViewCom.h"

#include "platform/engine/Debug.h"

namespace LW {

void BannerViewCom::InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* sink) {
    gd::Debug::Log("Banner广告初始化!");
    slotId = SlotIdType::Banner;
    BaseMobile::InIt(std::move(adCommon), sink);
}

void BannerViewCom::ShowAd(std::function<void(bool)>) {
    if (!adcom) {
        gd::Debug::Log("Banner: nothing to show, the section is disabled or missing");
        return;
    }
    DestroyBanner();
    // Restarts the period, so a banner shown between two refreshes gets its full time.
    refreshTime(0);
    if (auto* e = adEvent()) e->BAdReq(slotId, NetStatus());
    ReqAd();
    if (!UpdateAction) UpdateAction = [this] { ShowAd(nullptr); };
}

void BannerViewCom::DestroyBanner() {
    if (Banner) {
        Banner->Destroy();
        Banner.reset();
    }
    if (current_) current_->destroyed = true;
}

void BannerViewCom::ReqAd() {
    auto r = std::make_shared<Request>();
    r->id = placementid();
    if (r->id.empty()) {
        gd::Debug::Log("Banner: no placement to request (no candidate, or none with a weight)");
        return;
    }
    if (auto* e = adEvent()) e->BPlaceReq(slotId, NetStatus(), "m0", r->id, P());
    // Start point of the latency reported with the impression, taken anew for each fail-over
    // request.
    reqTimeDiff = Now();
    r->view = gd::BannerView::Create(r->id);
    if (!r->view) return;
    Banner = r->view;
    current_ = r;
    std::weak_ptr<Request> weak = r;
    // Each handler holds its request weakly: the request lives as long as the slot keeps its view.
    r->view->OnBannerAdLoadFailed.Add(
        OnMain<BannerViewCom>([weak](BannerViewCom& self, gd::AdError err) {
            auto req = weak.lock();
            if (req && !req->destroyed) self.OnLoadFailed(*req, err);
        }));
    r->view->OnAdFullScreenContentOpened.Add(OnMain<BannerViewCom>([weak](BannerViewCom& self) {
        auto req = weak.lock();
        if (!req || req->destroyed) return;
        if (auto* e = self.adEvent()) e->BAdClick(self.slotId, req->id, "c0", self.P());
    }));
    r->view->OnAdImpressionRecorded.Add(OnMain<BannerViewCom>([weak](BannerViewCom& self) {
        auto req = weak.lock();
        if (!req || req->destroyed) return;
        if (auto* e = self.adEvent()) {
            e->BPlaceLoad(self.slotId, "c0", "m0", req->id, self.P());
            e->BAdImp(self.slotId, req->id, "c0", self.P(),
                      self.reqTimeDiffToStr(self.reqTimeDiff));
        }
        // Empties the working list, so the next choice refills it from the section, including
        // placements that failed before.
        self.RemovePlacementid();
    }));
    r->view->LoadAd();
}

void BannerViewCom::OnLoadFailed(Request& r, const gd::AdError& err) {
    if (auto* e = adEvent())
        e->BPlaceError(slotId, "c0", "m0", r.id, P(), std::to_string(err.code), err.message,
                       NetStatus());
    // With candidates A, B and C, a failure of A leaves 2 and requests again at once; when the
    // last one fails the count is 0 and the slot error below is reported.
    if (RemovePlacementid(r.id) > 0) {
        // The failed view is released rather than left to retry on its own behind the new one.
        if (r.view) r.view->Destroy();
        r.destroyed = true;
        // ReqAd may replace current_, yet r stays valid: the failure handler holds a locked
        // pointer to it during this call.
        ReqAd();
        return;
    }
    if (auto* e = adEvent())
        e->BAdError(slotId, NetStatus(), std::to_string(err.code), err.message);
}

void BannerViewCom::Dispose() {
    // Without this OnUpdate would show a new banner after this one is destroyed.
    UpdateAction = nullptr;
    DestroyBanner();
}

}  // namespace LW
