/*
 * Runs the rewarded slot on the shared full-screen cycle, where the answer comes from the reward
 * callback and not from the close.
 */
#include "services/RewardedAdCom.h"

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

void RewardedAdCom::ShowAd(std::function<void(bool)> _eventBAd) {
    eventBAd(std::move(_eventBAd));
    ShowRewardedAd();
}

void RewardedAdCom::ShowRewardedAd() {
    Show();
}

void RewardedAdCom::Present(Record& r) {
    // The raw pointer serves as an identity to compare and is never dereferenced. A reward from an
    // advert that is no longer the shown one is dropped, so it neither answers a later caller nor
    // triggers a request.
    const gd::RewardedAd* raw = r.ad.get();
    r.ad->Show(OnMain<RewardedAdCom>([raw](RewardedAdCom& self, gd::AdReward) {
        if (!self.IsShown(raw)) return;
        self.eventPush(true);
        self.ReqAd();
    }));
}

// The answer is the reward's; a close before it answers nothing.
void RewardedAdCom::Closed() {
    gd::Debug::Log("关闭激励广告!");
}

}  // namespace LW
