/*
 * Turns the simulator's JSON settings into a full set of values for each named placement, with one
 * default set for the rest. Parsing does not stop at a bad value: it skips it, goes on with the
 * other keys and reports failure at the end. The result is therefore usable even when Parse
 * returns false, and FromSettings relies on this by logging the error and returning the options
 * anyway.
 */
#include "platform/device/AdsSimulatorOptions.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "platform/device/Settings.h"
#include "platform/engine/Debug.h"

namespace gd {

const SimulatedPlacement& AdsSimulatorOptions::For(const std::string& adUnitId) const {
    auto it = placements.find(adUnitId);
    // The reference points into this object, so it lasts no longer than the options or the map
    // entry.
    return it == placements.end() ? defaults : it->second;
}

bool AdsSimulatorOptions::Parse(const nlohmann::json& settings, AdsSimulatorOptions& out,
                                std::string& error) {
    // A null value counts as nothing configured: `out` stays as the caller passed it.
    if (settings.is_null()) return true;
    if (!settings.is_object()) {
        error = "ads_simulator: expected an object of placement ids";
        return false;
    }
    bool ok = true;
    auto fail = [&](const std::string& where, const std::string& what) {
        // Only the first problem is kept, for example "ads_simulator.reward-main.fill_rate:
        // expected a number from 0 to 1". Later ones are skipped without a message.
        if (ok) error = "ads_simulator." + where + ": " + what;
        ok = false;
    };
    auto read = [&](const std::string& name, const nlohmann::json& v, SimulatedPlacement& p) {
        if (!v.is_object()) return fail(name, "expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const auto& x = it.value();
            const std::string where = name + "." + key;
            // The three durations share one check; the conditional expression below selects the
            // field that is assigned.
            if (key == "latency" || key == "countdown" || key == "refresh") {
                // The type is tested first because get<double> throws on a value such as a string.
                if (!x.is_number() || x.get<double>() < 0) {
                    fail(where, "expected a number of seconds, 0 or more");
                    continue;
                }
                (key == "latency"     ? p.latency
                 : key == "countdown" ? p.countdown
                                      : p.refresh) = x.get<double>();
            } else if (key == "fill_rate") {
                if (!x.is_number() || x.get<double>() < 0 || x.get<double>() > 1) {
                    fail(where, "expected a number from 0 to 1");
                    continue;
                }
                p.fill_rate = x.get<double>();
            } else if (key == "error_code") {
                // A code beyond 32 bits would be taken wrapped round.
                const bool fits = x.is_number_unsigned()  ? x.get<unsigned long long>() <= INT_MAX
                                  : x.is_number_integer() ? x.get<long long>() >= INT_MIN &&
                                                                x.get<long long>() <= INT_MAX
                                                          : false;
                // 3000000000 is refused as too large and 3.0 because it is stored as floating
                // point. Unsigned values are tested first above, since is_number_integer is true
                // for them as well and reading a huge one as signed would change its value.
                if (!fits) {
                    fail(where, "expected an integer of 32 bits");
                    continue;
                }
                p.error_code = x.get<int>();
            } else if (key == "error_message") {
                if (!x.is_string()) {
                    fail(where, "expected a string");
                    continue;
                }
                p.error_message = x.get<std::string>();
            } else if (key == "show_failure") {
                // A boolean from older settings files: always or never.
                if (x.is_boolean()) {
                    p.show_failure = x.get<bool>() ? 1 : 0;
                } else if (x.is_number() && x.get<double>() >= 0 && x.get<double>() <= 1) {
                    p.show_failure = x.get<double>();
                } else {
                    fail(where, "expected true, false or a number from 0 to 1");
                    continue;
                }
            } else {
                // An unknown key makes the parse fail, but the placement's other keys still count.
                fail(where, "unknown key");
            }
        }
    };
    // Read before the named placements, wherever it stands in the object, because each of them
    // starts as a copy of these defaults.
    if (auto it = settings.find("*"); it != settings.end()) read("*", *it, out.defaults);
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.key() == "*") continue;
        // If "*" sets latency 2 and "reward-main" sets only fill_rate 0.5, then "reward-main" ends
        // up with latency 2 and fill_rate 0.5.
        SimulatedPlacement p = out.defaults;
        read(it.key(), it.value(), p);
        // Stored even when the entry had errors, with the default in place of each refused value.
        out.placements[it.key()] = p;
    }
    return ok;
}

AdsSimulatorOptions AdsSimulatorOptions::FromSettings() {
    // Parse sets only the defaults and placements, so workerThread, pausesGame and autoClose keep
    // their initial values here.
    AdsSimulatorOptions options;
    const auto& doc = Settings::Document();
    std::string error;
    auto it = doc.find("ads_simulator");
    if (it != doc.end() && !Parse(*it, options, error)) Debug::LogError("settings.json: " + error);
    return options;
}

}  // namespace gd
