#pragma once
// The desktop advert simulator's settings ("ads_simulator" in settings.json; the simulator is
// platform/ads/AdsSimulator.h): an object per placement id; the entry "*" gives the defaults of
// every placement not named.
//   { "*": {"latency": 0.5, "fill_rate": 1.0},
//     "reward-main": {"fill_rate": 0.5, "error_code": 3, "show_failure": 0.25} }
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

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

}  // namespace gd
