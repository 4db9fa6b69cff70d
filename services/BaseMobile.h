#pragma once
// Base of every advert slot: the format's configuration section, the working list of placement
// candidates with weighted choice and fail-over, the timed step, latency buckets and the pending
// result callback of a show request.
//
// Slots are owned through std::shared_ptr (the registry MobileComponent makes them): the SDK's
// callbacks may arrive on any thread, and a slot brings each one to the main thread holding only
// a weak reference, so a callback for a slot that is gone does nothing.
//
// A slot built from a disabled section holds no configuration and no sink: it requests nothing,
// answers a show request with false at once and says so in the log. A choice that yields no
// placement likewise requests nothing.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/MainThread.h"
#include "services/IAdEvent.h"
#include "services/RootObject.h"
#include "services/SlotIdType.h"

namespace LW {

class BaseMobile : public std::enable_shared_from_this<BaseMobile> {
  public:
    BaseMobile() = default;
    virtual ~BaseMobile() = default;
    BaseMobile(const BaseMobile&) = delete;
    BaseMobile& operator=(const BaseMobile&) = delete;

    // Adverts waiting this long or longer are dropped by the full-screen slots' sweep.
    static constexpr float kExpirySeconds = 3600;
    // Period of the timed step while no candidate has been chosen (no duration to go by).
    static constexpr float kIdleStepSeconds = 30;

    std::shared_ptr<AdCommon> adcom;  // none when the section was disabled at creation

    std::vector<std::shared_ptr<Network>>& networks() { return networks_; }
    IAdEvent* adEvent() const { return adEvent_; }
    void adEvent(IAdEvent* sink) { adEvent_ = sink; }
    std::function<void()> UpdateAction;
    float refreshTime() const { return refreshTime_; }
    void refreshTime(float t) { refreshTime_ = t; }
    const std::function<void(bool)>& eventBAd() const { return eventBAd_; }
    void eventBAd(std::function<void(bool)> cb) { eventBAd_ = std::move(cb); }
    SlotIdType slotId = SlotIdType::Banner;
    std::shared_ptr<Network> network;  // the candidate chosen last
    float reqTimeDiff = 0;             // game time of the slot's last load request

    // Runs the choice; the chosen placement id or "".
    std::string placementid() { return GetPlacementid(); }

    // The sink is not owned: it outlives the slots (the services component).
    virtual void InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* adEvent);
    virtual void UpdateData(std::shared_ptr<AdCommon> adCommon);
    virtual void OnUpdate();
    virtual void ShowAd(std::function<void(bool)> _eventBAd);
    virtual void Dispose();

    std::string GetPlacementid();
    int RemovePlacementid(const std::string& placementid);
    void RemovePlacementid();
    std::string reqTimeDiffToStr(float _reqTime) const;
    void eventPush(bool IsBAd);

    // The latency bucket of a number of milliseconds.
    static std::string LatencyBucket(double milliseconds);
    // The uniform draw from 0 to 1 (both included) behind the weighted choice; the engine's
    // random source unless a test sets another. Setting none restores the default.
    static void SetDraw(std::function<float()> draw);

  protected:
    // The name of the slot for log lines.
    std::string Name() const { return ToString(slotId); }
    // `p` of the current candidate, "" when there is none.
    std::string P() const;
    static std::string NetStatus();
    static float Now();

    // Wraps `work` into a callable that any thread may call: the call is posted to the main
    // thread and runs there only while this slot is alive.
    template <class Self, class F>
    auto OnMain(F work) {
        std::weak_ptr<BaseMobile> weak = weak_from_this();
        return [weak, work](auto... args) {
            gd::MainThread::Post([weak, work, args...]() {
                if (auto self = weak.lock()) work(static_cast<Self&>(*self), args...);
            });
        };
    }

  private:
    std::vector<std::shared_ptr<Network>> networks_;
    IAdEvent* adEvent_ = nullptr;
    float refreshTime_ = 0;
    std::function<void(bool)> eventBAd_;
};

}  // namespace LW
