#include "services/RewardedAdCom.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace LW {

void RewardedAdCom::InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* sink) {
    gd::Debug::Log("激励广告初始化!");
    slotId = SlotIdType::Reward;
    BaseMobile::InIt(std::move(adCommon), sink);
    if (!adcom)
        gd::Debug::Log(
            "Reward: the section is disabled or missing; no rewarded advert will be requested");
    InItRewardedAd();
}

void RewardedAdCom::InItRewardedAd() {
    ReqAd();
    UpdateAction = [this] { Sweep(); };
}

void RewardedAdCom::ReqAd() {
    if (!adcom) return;
    if (cachaeIndex > 0 || static_cast<int>(BufferRewardAd.size()) >= adcom->cacheCount) return;
    adId = placementid();
    if (adId.empty()) {
        gd::Debug::Log("Reward: no placement to request (no candidate, or none with a weight)");
        return;
    }
    if (auto* e = adEvent()) e->BCacheReq(slotId, NetStatus(), adId, P());
    LoadRewardedAd();
    cachaeIndex += 1;
}

void RewardedAdCom::LoadRewardedAd() {
    if (!BufferRewardAd.empty()) return;
    refreshTime(0);
    if (auto* e = adEvent()) e->BPlaceReq(slotId, NetStatus(), "m1", adId, P());
    reqTimeDiff = Now();
    const std::string id = adId;
    gd::RewardedAd::Load(
        id, OnMain<RewardedAdCom>(
                [id](RewardedAdCom& self, std::shared_ptr<gd::RewardedAd> ad,
                     std::optional<gd::AdError> error) { self.OnLoaded(id, ad, error); }));
}

void RewardedAdCom::OnLoaded(const std::string& id, std::shared_ptr<gd::RewardedAd> ad,
                             std::optional<gd::AdError> error) {
    if (!ad || error) {
        const gd::AdError err = error.value_or(gd::AdError{0, "no ad"});
        if (auto* e = adEvent())
            e->BPlaceError(slotId, "c1", "m1", id, P(), std::to_string(err.code), err.message,
                           NetStatus());
        if (RemovePlacementid(id) > 0) {
            if (adcom && static_cast<int>(BufferRewardAd.size()) >= adcom->cacheCount) return;
            adId = placementid();
            if (!adId.empty()) {
                LoadRewardedAd();
                return;
            }
            gd::Debug::Log("Reward: no placement left to fail over to (none with a weight)");
        }
        if (auto* e = adEvent()) e->BCacheFailed(slotId, NetStatus(), id, P());
        cachaeIndex = 0;
        return;
    }

    const gd::RewardedAd* raw = ad.get();
    ad->OnAdImpressionRecorded.Add(OnMain<RewardedAdCom>([raw](RewardedAdCom& self) {
        if (!self.IsShown(raw)) return;
        if (auto* e = self.adEvent())
            e->BAdImp(self.slotId, self.Rewarded->adId, self.Rewarded->isCache ? "c1" : "c0",
                      self.P(),
                      LatencyBucket(static_cast<double>(self.Rewarded->reqTimeDiff) * 1000.0));
        self.cachaeIndex = 0;
    }));
    ad->OnAdClicked.Add(OnMain<RewardedAdCom>([raw](RewardedAdCom& self) {
        if (!self.IsShown(raw)) return;
        if (auto* e = self.adEvent())
            e->BAdClick(self.slotId, self.adId, self.Rewarded->isCache ? "c1" : "c0", self.P());
    }));
    ad->OnAdFullScreenContentFailed.Add(
        OnMain<RewardedAdCom>([raw](RewardedAdCom& self, gd::AdError err) {
            if (!self.IsShown(raw)) return;
            if (auto* e = self.adEvent())
                e->BAdError(self.slotId, NetStatus(), std::to_string(err.code), err.message);
            self.eventPush(false);
            self.cachaeIndex = 0;
            self.ReqAd();
        }));
    ad->OnAdFullScreenContentClosed.Add(OnMain<RewardedAdCom>([raw](RewardedAdCom& self) {
        if (!self.IsShown(raw)) return;
        gd::Debug::Log("关闭激励广告!");
    }));

    if (auto* e = adEvent()) {
        e->BPlaceLoad(slotId, "c0", "m0", id, P());
        e->BCacheSucc(slotId, id, P());
    }
    const float now = Now();
    BufferRewardAd.push_back(
        std::make_shared<Record>(std::move(ad), id, now, now - reqTimeDiff, true));
    RemovePlacementid();
    cachaeIndex = 0;
}

bool RewardedAdCom::IsShown(const gd::RewardedAd* ad) const {
    return Rewarded && Rewarded->ad.get() == ad;
}

void RewardedAdCom::ShowAd(std::function<void(bool)> _eventBAd) {
    eventBAd(std::move(_eventBAd));
    ShowRewardedAd();
}

void RewardedAdCom::ShowRewardedAd() {
    gd::Debug::Log("激励广告缓存次数：" + std::to_string(cachaeIndex));
    if (auto* e = adEvent()) e->BAdReq(slotId, NetStatus());
    if (!BufferRewardAd.empty()) {
        if (Rewarded) {
            if (Rewarded->ad) Rewarded->ad->Destroy();
            Rewarded.reset();
        }
        Rewarded = BufferRewardAd.front();
        BufferRewardAd.erase(BufferRewardAd.begin());
        if (Rewarded->ad && Rewarded->ad->CanShowAd()) {
            const gd::RewardedAd* raw = Rewarded->ad.get();
            Rewarded->ad->Show(OnMain<RewardedAdCom>([raw](RewardedAdCom& self, gd::AdReward) {
                if (!self.IsShown(raw)) return;
                self.eventPush(true);
                self.ReqAd();
            }));
            return;
        }
    }
    if (!adcom) gd::Debug::Log("Reward: nothing to show, the section is disabled or missing");
    if (auto* e = adEvent()) e->BAdError(slotId, NetStatus(), "e0", "no ad");
    eventPush(false);
    ReqAd();
}

void RewardedAdCom::Sweep() {
    if (!BufferRewardAd.empty()) {
        CacheBufferRewardAd.clear();
        const float now = Now();
        for (const auto& r : BufferRewardAd)
            if (now - r->startTime >= kExpirySeconds) CacheBufferRewardAd.push_back(r);
        if (!CacheBufferRewardAd.empty()) {
            for (const auto& r : CacheBufferRewardAd) {
                std::erase(BufferRewardAd, r);
                // Dropped unseen; the SDK may release it.
                if (r->ad) r->ad->Destroy();
            }
            cachaeIndex = 0;
        }
    }
    ReqAd();
}

}  // namespace LW
