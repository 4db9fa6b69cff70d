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
// Settings ("ads_simulator" in settings.json): an object per placement id; the entry "*" gives the
// defaults of every placement not named.
//   { "*": {"latency": 0.5, "fill_rate": 1.0},
//     "reward-main": {"fill_rate": 0.5, "error_code": 3, "show_failure": 0.25} }
//
// Without a network (the device set offline, --offline) every load fails, whatever the fill
// rate, with the SDK's network error (code 2, "Network error"); adverts loaded before still show.
//
// Like a mobile SDK, answers and events are delivered from a worker thread (unless set
// otherwise), and an overlay takes the player out of the game: the engine gets the pause
// notification (true) when it comes up and (false) when it closes.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"

namespace gd {

struct SimulatedPlacement {
    double latency = 0.5;    // seconds from a load request to its answer
    double fill_rate = 1.0;  // 0..1: how often a load brings an advert
    int error_code = 3;      // the error of a load without fill, and of a failed display
    std::string error_message = "No fill";
    double show_failure = 0;  // 0..1: how often a full-screen advert fails to display
    double countdown = 5;     // seconds a full-screen advert stays up
    double refresh = 0;       // seconds between a banner's own reloads; 0: never
};

struct AdsSimulatorOptions {
    SimulatedPlacement defaults;
    std::map<std::string, SimulatedPlacement> placements;
    bool workerThread = true;  // deliver answers and events from another thread
    bool pausesGame = true;    // an overlay sends the pause notifications
    // The overlay closes by itself when its countdown ends; off, it waits for its close button
    // (a windowed run with the simulator's view).
    bool autoClose = true;

    const SimulatedPlacement& For(const std::string& adUnitId) const;
    // Reads the settings object; false with `error` naming the placement and key that do not fit
    // (the options then keep their defaults for that key).
    static bool Parse(const nlohmann::json& settings, AdsSimulatorOptions& out, std::string& error);
    // From Settings ("ads_simulator"); a bad entry is logged and falls back to the defaults.
    static AdsSimulatorOptions FromSettings();
};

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
