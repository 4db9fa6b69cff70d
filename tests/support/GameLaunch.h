#pragma once
// The whole game launched in the test process as gearduel launches it, on a headless host of
// its own: the framework's state reset, a seeded random source, recording analytics, a data
// folder of its own (or one given), then the real start-up (InIt::Main). Quit and Launch again
// for a second run on the same data folder, as a player restarting the game.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/GameData.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Host.h"
#include "support/TempDir.h"

namespace gd {
class AdsSimulator;
class Display;
}  // namespace gd

namespace LW {
class UIComponent;
}

namespace gdtest {

struct LaunchOptions {
    int seed = 1;
    // The device language; none: the machine's.
    std::optional<gd::SystemLanguage> language;
    // Merged over content/settings.json (for example "ads_simulator").
    nlohmann::json settings;
    // The desktop advert simulator, answering on a worker thread; its overlays close when their
    // countdown ends.
    bool advertSimulator = false;
    // A folder: Shot() writes numbered screenshots there. Empty: no display, Shot() does nothing.
    std::string screenshots;
};

class GameLaunch {
  public:
    // Prepares the data folder and the process-wide options; the game starts at Launch().
    explicit GameLaunch(LaunchOptions options = {});
    ~GameLaunch();
    GameLaunch(const GameLaunch&) = delete;
    GameLaunch& operator=(const GameLaunch&) = delete;

    // Starts the game on a new host (its first frame runs at the first step).
    void Launch();
    // Ends the running game through its quit callbacks, which save, and frees its host.
    void Quit();
    bool running() const { return host_.has_value(); }

    gd::Host& host() { return *host_; }
    void Frames(int n) { host_->RunFrames(n); }
    void Advance(double seconds) { host_->Advance(seconds); }
    // Frames until `done`, within `seconds` of game time (see StepUntil).
    bool Until(const std::function<bool()>& done, double seconds,
               std::chrono::microseconds pause = std::chrono::microseconds(0));

    // A screenshot named `name` into the screenshots folder, numbered in order.
    void Shot(const std::string& name);

    LW::UIComponent* ui() const;
    // The save on disk, read as the next launch would; none when there is no save file.
    std::optional<LW::GameData> Saved() const;
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

    bool Logged(const std::string& fragment) const { return log->Contains(fragment); }
    std::shared_ptr<gd::CaptureLogSink> log = std::make_shared<gd::CaptureLogSink>();
    // The analytics of the current run (a new recorder at each launch).
    std::shared_ptr<gd::RecordingAnalytics> analytics;
    // The advert simulator of the current run, when asked for.
    std::shared_ptr<gd::AdsSimulator> simulator;

  private:
    LaunchOptions options_;
    TempDir dataDir_{"gd-game"};
    std::optional<gd::Host> host_;
    std::unique_ptr<gd::Display> display_;
    int shots_ = 0;
};

// The save file of the data folder in use, read as the next launch would.
std::optional<LW::GameData> SavedGame();

}  // namespace gdtest
