#pragma once
// The game started on the headless host without reaching the game scene (the analytics check
// never answers, so the start-up switch never begins): the core components exist and panels can
// be shown one by one. Tables may come from this folder's fixtures, which sit in front of the
// shipped content.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/Language.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/ui/UIComponent.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/ContentPaths.h"
#include "platform/device/Device.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace gdtest {

class ScreensTest : public GameTest {
  protected:
    explicit ScreensTest(bool fixtureTables = false) {
        // Saves go to a folder of this test only.
        gd::Device::persistentDataPath(dataDir.str());
        if (fixtureTables)
            gd::ContentPaths::generatedRoot(std::string(GD_TEST_DATA_DIR) + "/screens/fixtures");
        gd::Device::SetLanguageOverride(gd::SystemLanguage::English);
        LW::Language::Reset();
        analytics->answer = false;
        gd::Analytics::SetBackend(analytics);
        LW::InIt::Main();
        Frames(1);
        ui = LW::GameEntity::UI();
    }
    ~ScreensTest() override {
        gd::ContentPaths::generatedRoot(GD_GENERATED_CONTENT_DIR);
        gd::Device::SetLanguageOverride(std::nullopt);
        LW::Language::Reset();
    }

    // Runs frames until the panel is open (at most 10), then one more so that it has started.
    template <class T>
    T* WaitOpen() {
        for (int i = 0; i < 10 && !ui->Get<T>(); ++i) Frames(1);
        if (ui->Get<T>()) Frames(1);
        return ui->Get<T>();
    }

    std::shared_ptr<gd::RecordingAnalytics> analytics = std::make_shared<gd::RecordingAnalytics>();
    LW::UIComponent* ui = nullptr;
    TempDir dataDir{"gd-screens"};
};

}  // namespace gdtest
