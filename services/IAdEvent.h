#pragma once
// The event sink of the advert slots: one call per step of an advert's life. Every argument but
// the slot is text (status codes "n0"/"n1", "c0"/"c1", "m0"/"m1", "e0", placement ids, labels).
#include <string>

#include "services/SlotIdType.h"

namespace LW {

class IAdEvent {
  public:
    virtual ~IAdEvent() = default;
    virtual void BAdReq(SlotIdType slotId, std::string netStatus) = 0;
    virtual void BAdImp(SlotIdType slotId, std::string adId, std::string isCache, std::string p,
                        std::string reqTimeDiff) = 0;
    virtual void BAdClick(SlotIdType slotId, std::string adId, std::string isCache,
                          std::string p) = 0;
    virtual void BAdError(SlotIdType slotId, std::string netStatus, std::string errorCode,
                          std::string errorMsg) = 0;
    virtual void BPlaceReq(SlotIdType slotId, std::string netStatus, std::string reqMode,
                           std::string adId, std::string p) = 0;
    virtual void BPlaceLoad(SlotIdType slotId, std::string isCache, std::string reqMode,
                            std::string adId, std::string p) = 0;
    virtual void BPlaceError(SlotIdType slotId, std::string isCache, std::string reqMode,
                             std::string adId, std::string p, std::string errorCode,
                             std::string errorMsg, std::string netStatus) = 0;
    virtual void BCacheReq(SlotIdType slotId, std::string netStatus, std::string adId,
                           std::string p) = 0;
    virtual void BCacheSucc(SlotIdType slotId, std::string adId, std::string p) = 0;
    virtual void BCacheFailed(SlotIdType slotId, std::string netStatus, std::string adId,
                              std::string p) = 0;
};

}  // namespace LW
