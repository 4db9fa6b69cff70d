/*
 * Runs the interstitial slot on the shared full-screen cycle: starting it requests a first advert
 * and installs the sweep as its timed action, and a show stores the caller's answer before
 * presenting.
 */
#include "services/InterstitialAdCom.h"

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

void InterstitialAdCom::ShowAd(std::function<void(bool)> _eventBAd) {
    eventBAd(std::move(_eventBAd));
    ShowInterstitialAd();
}

void InterstitialAdCom::ShowInterstitialAd() {
    Show();
}

void InterstitialAdCom::Closed() {
    // The waiting caller gets its answer first, then a replacement is requested.
    eventPush(true);
    ReqAd();
}

}  // namespace LW
