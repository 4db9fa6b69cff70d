#pragma once
// The whole game on the headless host, launched as gearduel launches it: a data folder of its
// own, the desktop advertising simulator (answers on a worker thread, overlays that close when
// their countdown ends), the analytics check answering, the real start-up. Then the autoplay bot
// plays through the pointer, and the save is read back from the disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "data/DataComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UILoadingPanel.h"
#include "platform/ads/AdsSimulator.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/device/Settings.h"
#include "platform/engine/Time.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "services/MobileComponent.h"
#include "support/EngineFixture.h"
#include "support/GameLaunch.h"
#include "support/TempDir.h"

namespace gdtest {

class GameRun : public GameTest {
  protected:
    GameRun() {
        gd::Device::persistentDataPath(dataDir.str());
        gd::Analytics::SetBackend(analytics);
    }
    ~GameRun() override {
        bot.reset();
        host.engine().DestroyAll();
        LW::MobileComponent::Clear();
        gd::MobileAds::SetBackend(nullptr);
        gd::Device::SetOffline(false);
        gd::Settings::Reset();
        gd::Device::persistentDataPath("");
    }

    // Adverts: every placement answers after `latency` seconds, filling at `fillRate`; full-screen
    // adverts stay up one second.
    void Adverts(double fillRate, double latency = 0.2) {
        nlohmann::json sim = {{"*",
                               {{"latency", latency},
                                {"fill_rate", fillRate},
                                {"error_code", 2},
                                {"error_message", "Network error"},
                                {"countdown", 1}}}};
        gd::Settings::Merge({{"ads_simulator", sim}});
        simulator = gd::AdsSimulator::Install(false);
    }

    // The framework starts; the save (a player past the guide at `level`) is in place before the
    // game scene reads it.
    void Launch(int level) {
        LW::InIt::Main();
        auto* data = LW::GameEntity::Data();
        data->mDataGame.NoviceGuide = 1;
        data->mDataGame.Level = level;
        data->Save_Json();
    }
    LW::GoogleMobileorFirebaseComponent* google() const { return LW::GameEntity::Google(); }
    LW::UIComponent* ui() const { return LW::GameEntity::UI(); }

    // From the launch to the moment the start-up asks for the game scene; the real time it took.
    double StartUp(double wallLimitSeconds) {
        const auto start = std::chrono::steady_clock::now();
        const auto limit = start + std::chrono::duration<double>(wallLimitSeconds);
        while (!Logged("Analytics->loadgame") && std::chrono::steady_clock::now() < limit) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The home screen is up and the loading screen gone.
    bool HomeOpens() {
        return Until(
            [&] {
                return ui() && ui()->Get<LW::UIPlayerModelInfoPanel>() &&
                       !ui()->Get<LW::UILoadingPanel>();
            },
            15);
    }

    // The bot plays `battles` from the home screen and goes home after the last (where it asks
    // the game to quit); true when they were all played, within a generous budget of game time.
    bool Play(int battles, double seconds = 300) {
        bot = std::make_unique<app::Autoplay>(
            host.engine(), app::AutoplaySettings{battles, 0.1, 60},
            [this](const std::string& line) { botLines.push_back(line); });
        return BotDone(seconds);
    }
    bool BotDone(double seconds) {
        return Until([&] { return host.engine().quitRequested() || bot->stuck(); }, seconds,
                     std::chrono::microseconds(100)) &&
               bot->finished() && !bot->stuck();
    }

    // The save on disk, read as the next launch would.
    std::optional<LW::GameData> Saved() { return SavedGame(); }

    // Peak resident memory of this process, in MiB.
    static double PeakMiB() {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        return 0;
    }

    // A battle from the home screen to its result and back, the level one on, the save holding it.
    void ExpectPlayable(int level) {
        ASSERT_TRUE(HomeOpens()) << "the home screen never opened";
        ASSERT_TRUE(Play(1)) << (bot && bot->stuck() ? "the bot got stuck" : "no battle ended");
        EXPECT_EQ(LW::GameEntity::Data()->ChangeLevel(), level + 1);
        const auto saved = Saved();
        ASSERT_TRUE(saved) << "no save on disk";
        EXPECT_EQ(saved->Level, level + 1);
        EXPECT_EQ(saved->NoviceGuide, 1);
    }

    TempDir dataDir{"gd-reliability"};
    std::shared_ptr<gd::RecordingAnalytics> analytics = std::make_shared<gd::RecordingAnalytics>();
    std::shared_ptr<gd::AdsSimulator> simulator;
    std::unique_ptr<app::Autoplay> bot;
    std::vector<std::string> botLines;
};

}  // namespace gdtest
