#pragma once
// The cycle the interstitial and rewarded slots share, step for step: top-ups of a buffer of
// loaded adverts from the section's placements with fail-over, the one-hour expiry sweep, and the
// show request that takes the oldest advert. The slot keeps its own fields under its own names and
// says what differs through these members (the template is its friend):
//
//   std::shared_ptr<Record>& Shown();                the record taken by the last show request
//   std::vector<std::shared_ptr<Record>>& Buffer();  the ready buffer, oldest first
//   std::vector<std::shared_ptr<Record>>& Expired(); the sweep's scratch list
//   int& Counter();                                  above 0 while a top-up is under way
//   std::string adId;                                placement of the slot's latest request
//   static constexpr const char* kShowLog;           the show request's log line, before the
//   counter void Present(Record&);        shows the record's advert, which can be shown const
//   std::string& ClickedAdId();  the placement a click on the advert on screen reports void
//   Closed();                what follows when the advert on screen closes
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "platform/engine/Debug.h"
#include "services/BaseMobile.h"
#include "services/Mobile.h"

namespace LW {

template <class Slot, class Ad>
class FullScreenSlot : public BaseMobile {
  public:
    using Record = Mobile<std::shared_ptr<Ad>>;

  protected:
    // Tops the buffer up: one load unless one is under way or the buffer is full.
    void ReqAd() {
        if (!adcom) return;
        if (slot().Counter() > 0 || static_cast<int>(slot().Buffer().size()) >= adcom->cacheCount)
            return;
        slot().adId = placementid();
        if (slot().adId.empty()) {
            gd::Debug::Log(Name() +
                           ": no placement to request (no candidate, or none with a weight)");
            return;
        }
        if (auto* e = adEvent()) e->BCacheReq(slotId, NetStatus(), slot().adId, P());
        Load();
        slot().Counter() += 1;
    }

    // Asks the SDK for an advert of the current placement; a load goes out only into an empty
    // buffer.
    void Load() {
        if (!slot().Buffer().empty()) return;
        refreshTime(0);
        if (auto* e = adEvent()) e->BPlaceReq(slotId, NetStatus(), "m1", slot().adId, P());
        reqTimeDiff = Now();
        const std::string id = slot().adId;
        Ad::Load(id, OnMain<Slot>(
                         [id](Slot& self, std::shared_ptr<Ad> ad,
                              std::optional<gd::AdError> error) { self.OnLoaded(id, ad, error); }));
    }

    // One show request: the oldest buffered advert, or false at once when none can be shown.
    void Show() {
        gd::Debug::Log(std::string(Slot::kShowLog) + std::to_string(slot().Counter()));
        if (auto* e = adEvent()) e->BAdReq(slotId, NetStatus());
        auto& buffer = slot().Buffer();
        auto& shown = slot().Shown();
        if (!buffer.empty()) {
            if (shown) {
                if (shown->ad) shown->ad->Destroy();
                shown.reset();
            }
            shown = buffer.front();
            buffer.erase(buffer.begin());
            if (shown->ad && shown->ad->CanShowAd()) {
                slot().Present(*shown);
                return;
            }
        }
        if (!adcom)
            gd::Debug::Log(Name() + ": nothing to show, the section is disabled or missing");
        if (auto* e = adEvent()) e->BAdError(slotId, NetStatus(), "e0", "no ad");
        eventPush(false);
        ReqAd();
    }

    // Drops adverts that waited an hour or more, then tops up.
    void Sweep() {
        auto& buffer = slot().Buffer();
        auto& expired = slot().Expired();
        if (!buffer.empty()) {
            expired.clear();
            const float now = Now();
            for (const auto& r : buffer)
                if (now - r->startTime >= kExpirySeconds) expired.push_back(r);
            if (!expired.empty()) {
                for (const auto& r : expired) {
                    std::erase(buffer, r);
                    // Dropped unseen; the SDK may release it.
                    if (r->ad) r->ad->Destroy();
                }
                slot().Counter() = 0;
            }
        }
        ReqAd();
    }

    // Events of the advert on screen; those of any other advert are stale and dropped.
    bool IsShown(const Ad* ad) { return slot().Shown() && slot().Shown()->ad.get() == ad; }

  private:
    Slot& slot() { return static_cast<Slot&>(*this); }

    void OnLoaded(const std::string& id, std::shared_ptr<Ad> ad, std::optional<gd::AdError> error) {
        if (!ad || error) {
            const gd::AdError err = error.value_or(gd::AdError{0, "no ad"});
            if (auto* e = adEvent())
                e->BPlaceError(slotId, "c1", "m1", id, P(), std::to_string(err.code), err.message,
                               NetStatus());
            if (RemovePlacementid(id) > 0) {
                if (adcom && static_cast<int>(slot().Buffer().size()) >= adcom->cacheCount) return;
                slot().adId = placementid();
                if (!slot().adId.empty()) {
                    Load();
                    return;
                }
                gd::Debug::Log(Name() + ": no placement left to fail over to (none with a weight)");
            }
            if (auto* e = adEvent()) e->BCacheFailed(slotId, NetStatus(), id, P());
            slot().Counter() = 0;
            return;
        }

        const Ad* raw = ad.get();
        ad->OnAdImpressionRecorded.Add(OnMain<Slot>([raw](Slot& self) {
            if (!self.IsShown(raw)) return;
            const auto& shown = *self.Shown();
            if (auto* e = self.adEvent())
                e->BAdImp(self.slotId, shown.adId, shown.isCache ? "c1" : "c0", self.P(),
                          LatencyBucket(static_cast<double>(shown.reqTimeDiff) * 1000.0));
            self.Counter() = 0;
        }));
        ad->OnAdClicked.Add(OnMain<Slot>([raw](Slot& self) {
            if (!self.IsShown(raw)) return;
            if (auto* e = self.adEvent())
                e->BAdClick(self.slotId, self.ClickedAdId(), self.Shown()->isCache ? "c1" : "c0",
                            self.P());
        }));
        ad->OnAdFullScreenContentFailed.Add(OnMain<Slot>([raw](Slot& self, gd::AdError err) {
            if (!self.IsShown(raw)) return;
            if (auto* e = self.adEvent())
                e->BAdError(self.slotId, NetStatus(), std::to_string(err.code), err.message);
            self.eventPush(false);
            self.Counter() = 0;
            self.ReqAd();
        }));
        ad->OnAdFullScreenContentClosed.Add(OnMain<Slot>([raw](Slot& self) {
            if (!self.IsShown(raw)) return;
            self.Closed();
        }));

        if (auto* e = adEvent()) {
            e->BPlaceLoad(slotId, "c0", "m0", id, P());
            e->BCacheSucc(slotId, id, P());
        }
        const float now = Now();
        slot().Buffer().push_back(
            std::make_shared<Record>(std::move(ad), id, now, now - reqTimeDiff, true));
        RemovePlacementid();
        slot().Counter() = 0;
    }
};

}  // namespace LW
