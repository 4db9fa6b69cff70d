#include "services/InterstitialAdCom.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace LW {

void InterstitialAdCom::InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* sink) {
    gd::Debug::Log("插页广告初始化!");
    slotId = SlotIdType::Interaction;
    BaseMobile::InIt(std::move(adCommon), sink);
    if (!adcom)
        gd::Debug::Log(
            "Interaction: the section is disabled or missing; no interstitial will be requested");
    InItInterstitialAd();
}

void InterstitialAdCom::InItInterstitialAd() {
    ReqAd();
    UpdateAction = [this] { Sweep(); };
}

void InterstitialAdCom::ReqAd() {
    if (!adcom) return;
    if (CacheIndex > 0 || static_cast<int>(BufferInterstitialAd.size()) >= adcom->cacheCount)
        return;
    adId = placementid();
    if (adId.empty()) {
        gd::Debug::Log(
            "Interaction: no placement to request (no candidate, or none with a weight)");
        return;
    }
    if (auto* e = adEvent()) e->BCacheReq(slotId, NetStatus(), adId, P());
    LoadInterstitialAd();
    CacheIndex += 1;
}

void InterstitialAdCom::LoadInterstitialAd() {
    if (!BufferInterstitialAd.empty()) return;
    refreshTime(0);
    if (auto* e = adEvent()) e->BPlaceReq(slotId, NetStatus(), "m1", adId, P());
    reqTimeDiff = Now();
    const std::string id = adId;
    gd::InterstitialAd::Load(
        id, OnMain<InterstitialAdCom>(
                [id](InterstitialAdCom& self, std::shared_ptr<gd::InterstitialAd> ad,
                     std::optional<gd::AdError> error) { self.OnLoaded(id, ad, error); }));
}

void InterstitialAdCom::OnLoaded(const std::string& id, std::shared_ptr<gd::InterstitialAd> ad,
                                 std::optional<gd::AdError> error) {
    if (!ad || error) {
        const gd::AdError err = error.value_or(gd::AdError{0, "no ad"});
        if (auto* e = adEvent())
            e->BPlaceError(slotId, "c1", "m1", id, P(), std::to_string(err.code), err.message,
                           NetStatus());
        if (RemovePlacementid(id) > 0) {
            if (adcom && static_cast<int>(BufferInterstitialAd.size()) >= adcom->cacheCount) return;
            adId = placementid();
            if (!adId.empty()) {
                LoadInterstitialAd();
                return;
            }
            gd::Debug::Log("Interaction: no placement left to fail over to (none with a weight)");
        }
        if (auto* e = adEvent()) e->BCacheFailed(slotId, NetStatus(), id, P());
        CacheIndex = 0;
        return;
    }

    const gd::InterstitialAd* raw = ad.get();
    ad->OnAdImpressionRecorded.Add(OnMain<InterstitialAdCom>([raw](InterstitialAdCom& self) {
        if (!self.IsShown(raw)) return;
        if (auto* e = self.adEvent())
            e->BAdImp(self.slotId, self.Interstitial->adId,
                      self.Interstitial->isCache ? "c1" : "c0", self.P(),
                      LatencyBucket(static_cast<double>(self.Interstitial->reqTimeDiff) * 1000.0));
        self.CacheIndex = 0;
    }));
    ad->OnAdClicked.Add(OnMain<InterstitialAdCom>([raw](InterstitialAdCom& self) {
        if (!self.IsShown(raw)) return;
        // The placement the advert on screen came from, not the slot's latest request.
        if (auto* e = self.adEvent())
            e->BAdClick(self.slotId, self.Interstitial->adId,
                        self.Interstitial->isCache ? "c1" : "c0", self.P());
    }));
    ad->OnAdFullScreenContentFailed.Add(
        OnMain<InterstitialAdCom>([raw](InterstitialAdCom& self, gd::AdError err) {
            if (!self.IsShown(raw)) return;
            if (auto* e = self.adEvent())
                e->BAdError(self.slotId, NetStatus(), std::to_string(err.code), err.message);
            self.eventPush(false);
            self.CacheIndex = 0;
            self.ReqAd();
        }));
    ad->OnAdFullScreenContentClosed.Add(OnMain<InterstitialAdCom>([raw](InterstitialAdCom& self) {
        if (!self.IsShown(raw)) return;
        self.eventPush(true);
        self.ReqAd();
    }));

    if (auto* e = adEvent()) {
        e->BPlaceLoad(slotId, "c0", "m0", id, P());
        e->BCacheSucc(slotId, id, P());
    }
    const float now = Now();
    BufferInterstitialAd.push_back(
        std::make_shared<Record>(std::move(ad), id, now, now - reqTimeDiff, true));
    RemovePlacementid();
    CacheIndex = 0;
}

bool InterstitialAdCom::IsShown(const gd::InterstitialAd* ad) const {
    return Interstitial && Interstitial->ad.get() == ad;
}

void InterstitialAdCom::ShowAd(std::function<void(bool)> _eventBAd) {
    eventBAd(std::move(_eventBAd));
    ShowInterstitialAd();
}

void InterstitialAdCom::ShowInterstitialAd() {
    gd::Debug::Log("插页广告缓存次数：" + std::to_string(CacheIndex));
    if (auto* e = adEvent()) e->BAdReq(slotId, NetStatus());
    if (!BufferInterstitialAd.empty()) {
        if (Interstitial) {
            if (Interstitial->ad) Interstitial->ad->Destroy();
            Interstitial.reset();
        }
        Interstitial = BufferInterstitialAd.front();
        BufferInterstitialAd.erase(BufferInterstitialAd.begin());
        if (Interstitial->ad && Interstitial->ad->CanShowAd()) {
            Interstitial->ad->Show();
            return;
        }
    }
    if (!adcom) gd::Debug::Log("Interaction: nothing to show, the section is disabled or missing");
    if (auto* e = adEvent()) e->BAdError(slotId, NetStatus(), "e0", "no ad");
    eventPush(false);
    ReqAd();
}

void InterstitialAdCom::Sweep() {
    if (!BufferInterstitialAd.empty()) {
        CacheBufferInterstitialAd.clear();
        const float now = Now();
        for (const auto& r : BufferInterstitialAd)
            if (now - r->startTime >= kExpirySeconds) CacheBufferInterstitialAd.push_back(r);
        if (!CacheBufferInterstitialAd.empty()) {
            for (const auto& r : CacheBufferInterstitialAd) {
                std::erase(BufferInterstitialAd, r);
                if (r->ad) r->ad->Destroy();
            }
            CacheIndex = 0;
        }
    }
    ReqAd();
}

}  // namespace LW
