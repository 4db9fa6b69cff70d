#pragma once
// The one component through which the game reaches the online services: the analytics check
// and the start-up sequence, the advert operations the screens call, analytics events and the
// store review. This version works without a configuration document and without advert slots:
// interstitial requests continue at once, rewarded requests get no answer, the review sequence
// ends at once.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/BaseComponent.h"
#include "framework/core/IUpdate.h"
#include "platform/engine/Routine.h"

namespace LW {

class GoogleMobileorFirebaseComponent : public BaseComponent, public IUpdate {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    bool IsFireBase = false;

    void InIt() override;
    void Update() override {}

    // Runs `action` exactly once: at once while there is nothing to show.
    void interaction_Show(std::function<void()> action);
    // true once the reward was earned, false when nothing could be shown; no call without a slot.
    void reward_Show(std::function<void(bool)> action);
    // The store-review sequence, run by the caller on its own behaviour.
    gd::Routine OpenReview();
    void AnalyticsLogEvent(const std::string& name, const Parameters& parameters);
    void AnalyticsLogEvent(const std::string& name);

    // The start-up sequence after the analytics check answered available.
    gd::Routine Initialize();
};

}  // namespace LW
