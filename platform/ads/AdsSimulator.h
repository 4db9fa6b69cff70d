#pragma once
// The desktop advertising SDK: every placement id behaves as its settings say. A load completes
// after `latency` seconds (unscaled engine time) and fills with probability `fill_rate`, else fails
// with `error_code` / `error_message`. A full-screen advert comes up as an overlay for `countdown`
// seconds (a rewarded one grants its reward when the countdown ends) and then closes by itself or
// by its close button (closing early grants nothing), unless it fails to display, which it does
// with probability `show_failure` (true: always, false: never). A banner sits at the bottom of the
// screen and reloads itself every `refresh` seconds when that is above 0.
//
// Fill and display draws come from gd::Random, so a run with --seed repeats its advert answers.
// Rates of exactly 0 or 1 draw nothing.
//
// Settings ("ads_simulator" in settings.json): platform/device/AdsSimulatorOptions.h.
//
// Without a network (the device set offline, --offline) every load fails, whatever the fill
// rate, with the SDK's network error (code 2, "Network error"); adverts loaded before still show.
//
// Like a mobile SDK, answers and events are delivered from a worker thread (unless set
// otherwise), and an overlay takes the player out of the game: the engine gets the pause
// notification (true) when it comes up and (false) when it closes.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "platform/device/AdsSimulatorOptions.h"

namespace gd {

class AdsSimulator final : public IAdsBackend, public std::enable_shared_from_this<AdsSimulator> {
  public:
    static constexpr int kNetworkErrorCode = 2;
    static AdError NetworkError();

    explicit AdsSimulator(AdsSimulatorOptions options);
    ~AdsSimulator() override;

    // The desktop set-up in one call: a simulator from the settings becomes the SDK's backend and
    // its view goes on screen (the engine must be running). With `closeByButton` (a window with
    // a player) overlays wait for their close button; without, they close when their countdown
    // ends, so that headless runs go on by themselves.
    static std::shared_ptr<AdsSimulator> Install(bool closeByButton);

    void Initialize(std::function<void()> done) override;
    void LoadRewarded(const std::string& adUnitId, RewardedAd::LoadCallback done) override;
    void LoadInterstitial(const std::string& adUnitId, InterstitialAd::LoadCallback done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override;

    // What is on screen, for the overlay's drawing and for tests.
    struct Overlay {
        std::string adUnitId;
        bool rewarded = false;
        double remaining = 0;  // seconds of the countdown
    };
    std::optional<Overlay> overlay() const;
    // Placement ids of the banners on screen.
    std::vector<std::string> visibleBanners() const;

    // The player: closes the overlay (a rewarded advert closed before its countdown ended grants
    // nothing), taps the overlay, taps the banner on screen.
    void CloseOverlay();
    void TapOverlay();
    void TapBanner();

    // Runs whatever is due; the engine hook calls it every frame.
    void Tick();

    // Called by the simulator's adverts when they are shown.
    struct FullScreen;
    void ShowFullScreen(const std::shared_ptr<FullScreen>& fs);

    const AdsSimulatorOptions& options() const { return options_; }

    struct Banner;

  private:
    void After(double seconds, std::function<void()> task);
    void Deliver(std::function<void()> fn) const;
    // True with probability `p`, drawn from gd::Random on the main thread.
    static bool Chance(double p);
    void EndOverlay();
    void LoadBanner(const std::shared_ptr<Banner>& b);
    double Now() const;
    void EnsureHook();

    AdsSimulatorOptions options_;
    struct Task {
        double due;
        long long order;
        std::function<void()> run;
    };
    std::vector<Task> tasks_;
    long long nextOrder_ = 0;
    std::shared_ptr<FullScreen> showing_;
    double showEnds_ = 0;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::weak_ptr<void> hook_;
};

}  // namespace gd
