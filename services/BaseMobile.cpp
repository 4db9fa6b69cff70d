/*
 * Carries the logic that advert slots share: which placement to ask for, when to repeat a request
 * and how to describe its outcome. A choice works on a list copied from the section, draws a
 * candidate by weight and keeps it in network, which then supplies the refresh period and the
 * value of P(). Slots take failed placements out of that list; once it is empty, the next choice
 * fills it again from adcom.
 */
#include "services/BaseMobile.h"

#include <algorithm>

#include "framework/util/Util.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace LW {
namespace {
std::function<float()>& Draw() {
    static std::function<float()> draw;
    return draw;
}
}  // namespace

void BaseMobile::SetDraw(std::function<float()> draw) {
    Draw() = std::move(draw);
}

void BaseMobile::InIt(std::shared_ptr<AdCommon> adCommon, IAdEvent* sink) {
    // A disabled section leaves adcom empty, which the banner slots test before they show
    // anything.
    if (adCommon && adCommon->enable) {
        adcom = std::move(adCommon);
        if (sink) adEvent(sink);
    }
}

void BaseMobile::UpdateData(std::shared_ptr<AdCommon> adCommon) {
    // An update without candidates is ignored. The working list is left as it is, so new
    // candidates come into play at its next refill.
    if (adCommon && adCommon->network && !adCommon->network->empty()) adcom = std::move(adCommon);
}

void BaseMobile::OnUpdate() {
    if (!UpdateAction) return;
    refreshTime_ += gd::Time::deltaTime();
    const float period = network ? static_cast<float>(network->duration) : kIdleStepSeconds;
    if (refreshTime_ >= period) {
        // Time beyond the period is dropped, not carried over.
        refreshTime_ = 0;
        // Copied: the action may replace itself.
        auto action = UpdateAction;
        action();
    }
}

void BaseMobile::ShowAd(std::function<void(bool)>) {}
void BaseMobile::Dispose() {}

std::string BaseMobile::GetPlacementid() {
    // Refilled only when empty, so a removed placement stays out until the rest are used up or
    // cleared.
    if (networks_.empty() && adcom && adcom->network)
        for (const auto& n : *adcom->network)
            if (n) networks_.push_back(n);  // a null entry of the document is no candidate
    if (networks_.empty()) return "";
    // A lone candidate is taken whatever its weight, even 0.
    if (networks_.size() == 1) {
        network = networks_.front();
    } else {
        std::vector<double> sums;
        double total = 0;
        for (const auto& n : networks_) {
            total += std::max(0, n->w);
            sums.push_back(total);
        }
        // Two or more candidates that all weigh nothing give no placement.
        if (total <= 0) return "";
        const auto& draw = Draw();
        const double r = draw ? draw() : gd::Random::Range(0.0f, 1.0f);
        std::shared_ptr<Network> chosen;
        // Takes the first candidate whose running share reaches the draw. Weights 1 and 3 give
        // sums 1 and 4, so shares 0.25 and 1: a draw of 0.2 takes the first, 0.5 the second.
        for (std::size_t i = 0; i < networks_.size() && !chosen; ++i)
            if (sums[i] / total >= r) chosen = networks_[i];
        if (!chosen) return "";
        network = chosen;
    }
    return network->placementid.value_or("");
}

int BaseMobile::RemovePlacementid(const std::string& placementid) {
    // Every candidate with this id goes; the count left tells the caller whether another try is
    // possible.
    std::erase_if(networks_, [&](const std::shared_ptr<Network>& n) {
        return n->placementid.value_or("") == placementid;
    });
    return static_cast<int>(networks_.size());
}

void BaseMobile::RemovePlacementid() {
    networks_.clear();
}

std::string BaseMobile::LatencyBucket(double m) {
    // A limit belongs to the bucket above it: 300 gives "s300-1000".
    if (m < 300) return "s0-300";
    if (m < 1000) return "s300-1000";
    if (m < 2000) return "s1000-2000";
    if (m < 5000) return "s2000-5000";
    if (m < 10000) return "s5000-10000";
    return "s10000";
}

std::string BaseMobile::reqTimeDiffToStr(float _reqTime) const {
    // Seconds become milliseconds: a request made 1.5 seconds ago counts as 1500 and gives
    // "s1000-2000".
    return LatencyBucket((gd::Time::time() - static_cast<double>(_reqTime)) * 1000.0);
}

void BaseMobile::eventPush(bool IsBAd) {
    // Cleared before it runs, so that a callback which asks for another advert keeps the
    // callback of that new request.
    auto callback = std::move(eventBAd_);
    eventBAd_ = nullptr;
    if (callback) callback(IsBAd);
}

std::string BaseMobile::P() const {
    return network && network->p ? *network->p : "";
}

std::string BaseMobile::NetStatus() {
    return Util::GetNetworkState();
}

float BaseMobile::Now() {
    return static_cast<float>(gd::Time::time());
}

}  // namespace LW
