/*
 * Plays the advertising SDK under a test's control. Full-screen loads enter loads_ as requests,
 * and the Fill functions or Fail answer the oldest open one of a format; banners skip that queue
 * and count their loads themselves. Answers and events go through Deliver, which picks the thread.
 * Adverts and banners reach it by a plain pointer to their ScriptedAds, so that object must still
 * exist when an event is raised.
 */
#include "platform/ads/ScriptedAds.h"

#include <stdexcept>
#include <thread>

namespace gd {

// Joining before the return lets callers pass lambdas that capture locals by reference, as the
// Fill functions do. The caller is blocked meanwhile, so a handler must not wait for work on the
// calling thread.
void ScriptedAds::Deliver(const std::function<void()>& fn) const {
    if (!offThread_) return fn();
    std::thread worker(fn);
    worker.join();
}

void ScriptedAds::Initialize(std::function<void()> done) {
    ++initializeCalls_;
    if (!done) return;
    if (initializeAtOnce_)
        Deliver(done);
    else
        initializeWaiting_.push_back(std::move(done));
}

void ScriptedAds::CompleteInitialize() {
    // Taken out before any completion runs, so an Initialize made from inside one cannot change
    // the list being walked.
    auto waiting = std::move(initializeWaiting_);
    initializeWaiting_.clear();
    for (auto& done : waiting) Deliver(done);
}

void ScriptedAds::LoadRewarded(const std::string& adUnitId, RewardedAd::LoadCallback done) {
    loads_.push_back({AdFormat::Rewarded, adUnitId, false, std::move(done), {}});
}

void ScriptedAds::LoadInterstitial(const std::string& adUnitId, InterstitialAd::LoadCallback done) {
    loads_.push_back({AdFormat::Interstitial, adUnitId, false, {}, std::move(done)});
}

std::shared_ptr<BannerView> ScriptedAds::CreateBanner(const std::string& adUnitId) {
    auto b = std::make_shared<ScriptedBannerView>(adUnitId, this);
    banners_.push_back(b);
    return b;
}

std::vector<std::string> ScriptedAds::loadedIds(AdFormat format) const {
    std::vector<std::string> ids;
    for (const auto& l : loads_)
        if (l.format == format) ids.push_back(l.adUnitId);
    // Banner ids come from each view's own counter: a banner loaded twice gives its id twice,
    // grouped by view in creation order, not by time of load.
    if (format == AdFormat::Banner)
        for (const auto& b : banners_)
            for (int i = 0; i < b->loads; ++i) ids.push_back(b->adUnitId());
    return ids;
}

int ScriptedAds::unanswered(AdFormat format) const {
    int n = 0;
    for (const auto& l : loads_)
        if (l.format == format && !l.answered) ++n;
    return n;
}

// The pointer leads into loads_, so it holds only until the next load request, which may
// reallocate the vector. AdFormat::Banner always ends in the throw, since no request carries that
// format.
ScriptedAds::LoadRequest* ScriptedAds::Oldest(AdFormat format) {
    for (auto& l : loads_)
        if (l.format == format && !l.answered) return &l;
    throw std::logic_error("no unanswered load of this format");
}

std::shared_ptr<ScriptedRewardedAd> ScriptedAds::FillRewarded() {
    LoadRequest* l = Oldest(AdFormat::Rewarded);
    // Marked before the completion runs, so one that fills another request does not meet this one
    // again.
    l->answered = true;
    auto ad = std::make_shared<ScriptedRewardedAd>(l->adUnitId, this);
    rewardedAds_.push_back(ad);
    // Copied out because the completion may request another load, which can move loads_ and the
    // stored callback with it.
    auto done = l->rewarded;
    if (done) Deliver([&] { done(ad, std::nullopt); });
    return ad;
}

std::shared_ptr<ScriptedInterstitialAd> ScriptedAds::FillInterstitial() {
    LoadRequest* l = Oldest(AdFormat::Interstitial);
    l->answered = true;
    auto ad = std::make_shared<ScriptedInterstitialAd>(l->adUnitId, this);
    interstitialAds_.push_back(ad);
    auto done = l->interstitial;
    if (done) Deliver([&] { done(ad, std::nullopt); });
    return ad;
}

void ScriptedAds::Fail(AdFormat format, AdError error) {
    LoadRequest* l = Oldest(format);
    l->answered = true;
    if (format == AdFormat::Rewarded && l->rewarded) {
        auto done = l->rewarded;
        Deliver([&] { done(nullptr, error); });
    } else if (format == AdFormat::Interstitial && l->interstitial) {
        auto done = l->interstitial;
        Deliver([&] { done(nullptr, error); });
    }
}

void ScriptedRewardedAd::Show(std::function<void(AdReward)> onReward) {
    ++shows;
    onReward_ = std::move(onReward);
}
void ScriptedRewardedAd::Impression() {
    owner_->Deliver([this] { OnAdImpressionRecorded.Raise(); });
}
void ScriptedRewardedAd::Click() {
    owner_->Deliver([this] { OnAdClicked.Raise(); });
}
void ScriptedRewardedAd::FailShow(AdError error) {
    owner_->Deliver([&] { OnAdFullScreenContentFailed.Raise(error); });
}
// Does nothing until Show has stored a callback. The callback is kept, so a second call grants the
// reward again.
void ScriptedRewardedAd::EarnReward(AdReward reward) {
    if (onReward_) owner_->Deliver([&] { onReward_(reward); });
}
void ScriptedRewardedAd::Close() {
    owner_->Deliver([this] { OnAdFullScreenContentClosed.Raise(); });
}

void ScriptedInterstitialAd::Impression() {
    owner_->Deliver([this] { OnAdImpressionRecorded.Raise(); });
}
void ScriptedInterstitialAd::Click() {
    owner_->Deliver([this] { OnAdClicked.Raise(); });
}
void ScriptedInterstitialAd::FailShow(AdError error) {
    owner_->Deliver([&] { OnAdFullScreenContentFailed.Raise(error); });
}
void ScriptedInterstitialAd::Close() {
    owner_->Deliver([this] { OnAdFullScreenContentClosed.Raise(); });
}

void ScriptedBannerView::Loaded() {
    owner_->Deliver([this] { OnBannerAdLoaded.Raise(); });
}
void ScriptedBannerView::LoadFailed(AdError error) {
    owner_->Deliver([&] { OnBannerAdLoadFailed.Raise(error); });
}
void ScriptedBannerView::Opened() {
    owner_->Deliver([this] { OnAdFullScreenContentOpened.Raise(); });
}
void ScriptedBannerView::Impression() {
    owner_->Deliver([this] { OnAdImpressionRecorded.Raise(); });
}

}  // namespace gd
