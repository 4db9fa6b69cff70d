/*
 * Runs the whole game inside a test, with the process-wide settings it touches set up before and
 * undone after. The constructor sets what holds for all runs: data folder, language and merged
 * settings. Launch then makes what belongs to one run, namely the recorder, the simulator, the
 * host and the display, and Quit frees the last three. The data folder outlives Quit, which is how
 * a second Launch finds the first run's save.
 */
#include "support/GameLaunch.h"

#include <cstdlib>

#include "data/DataConfig.h"
#include "data/Language.h"
#include "data/StandaloneSaveManager.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "platform/ads/AdsSimulator.h"
#include "platform/ads/MobileAds.h"
#include "platform/device/Settings.h"
#include "platform/engine/Random.h"
#include "platform/render/Display.h"
#include "support/EngineFixture.h"

namespace gdtest {

// The file is looked for first, so that a missing save comes back as no value instead of being
// read.
std::optional<LW::GameData> SavedGame() {
    LW::StandaloneSaveManager manager;
    if (!manager.FileExists(LW::DataConfig::Game_Data())) return std::nullopt;
    return manager.BinaryDeserialize(LW::DataConfig::Game_Data());
}

GameLaunch::GameLaunch(LaunchOptions options) : options_(std::move(options)) {
    // No display and no sound card: the dummy drivers, unless a test run chose others.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gd::Debug::AddSink(log);
    gd::Device::persistentDataPath(dataDir_.str());
    if (options_.language) gd::Device::SetLanguageOverride(options_.language);
    if (!options_.settings.is_null()) gd::Settings::Merge(options_.settings);
}

// The game quits first, while its data folder is still the one in use, because quitting saves. The
// folder itself is a member and is removed only after this body has run.
GameLaunch::~GameLaunch() {
    Quit();
    ResetFramework();
    gd::MobileAds::SetBackend(nullptr);
    gd::Settings::Reset();
    gd::Device::SetLanguageOverride(std::nullopt);
    LW::Language::Reset();
    gd::Device::persistentDataPath("");
    gd::Debug::RemoveSink(log);
}

void GameLaunch::Launch() {
    // Ends a run still going, so Launch may be called twice in a row; without a run it does
    // nothing.
    Quit();
    ResetFramework();
    LW::Language::Reset();
    gd::Random::InitState(static_cast<std::uint64_t>(options_.seed));
    gd::Host::ClearStop();
    analytics = std::make_shared<gd::RecordingAnalytics>();
    gd::Analytics::SetBackend(analytics);
    if (options_.advertSimulator) simulator = gd::AdsSimulator::Install(false);
    host_.emplace(true);
    if (!options_.screenshots.empty()) {
        std::string error;
        gd::DisplaySettings settings;
        settings.headless = true;
        // A display that fails to open leaves display_ null, and Shot then does nothing.
        display_ = gd::Display::Open(settings, error);
        if (display_) display_->Attach(host_->engine());
    }
    LW::InIt::Main();
}

void GameLaunch::Quit() {
    if (!host_) return;
    // The quit callbacks need the host and display alive; the display goes next, before the host
    // whose engine it is attached to.
    host_->Quit();
    display_.reset();
    host_.reset();
    simulator.reset();
}

bool GameLaunch::Until(const std::function<bool()>& done, double seconds,
                       std::chrono::microseconds pause) {
    // Needs a launched game: host_ is empty before Launch and after Quit.
    return StepUntil(*host_, done, seconds, pause);
}

void GameLaunch::Shot(const std::string& name) {
    // The count is not reset by Launch, so after 2 shots in the first run the second run starts at
    // 3_.
    if (display_)
        display_->SaveScreenshot(options_.screenshots + "/" + std::to_string(++shots_) + "_" +
                                 name + ".png");
}

LW::UIComponent* GameLaunch::ui() const {
    return LW::GameEntity::UI();
}

std::optional<LW::GameData> GameLaunch::Saved() const {
    return SavedGame();
}

}  // namespace gdtest
