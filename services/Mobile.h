#pragma once
// One loaded full-screen advert waiting in a slot's buffer. T is the SDK's advert handle.
#include <string>
#include <utility>

namespace LW {

template <class T>
struct Mobile {
    T ad;
    std::string adId;   // placement it was loaded from
    float startTime;    // game time the load completed (drives the one-hour expiry)
    float reqTimeDiff;  // seconds from the load request to its completion
    bool isCache;       // true for every record made by a completed load

    Mobile(T ad_, std::string adId_, float startTime_, float reqTimeDiff_, bool isCache_)
        : ad(std::move(ad_)),
          adId(std::move(adId_)),
          startTime(startTime_),
          reqTimeDiff(reqTimeDiff_),
          isCache(isCache_) {}
};

}  // namespace LW
