#pragma once
// Game data on the small fixture tables of tests/data/fixtures, a fresh data folder, and a
// settings identity of its own; everything is put back afterwards.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/DataComponent.h"
#include "data/Language.h"
#include "platform/assets/ContentPaths.h"
#include "platform/device/Device.h"
#include "platform/device/Settings.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace gdtest {

class DataTest : public EngineTest {
  protected:
    DataTest() {
        gd::Device::persistentDataPath(dataDir.string());
        UseContent(std::string(GD_TEST_DATA_DIR) + "/data/fixtures");
        gd::Settings::Reset();
        gd::Settings::Merge({{"package_identifier", "com.example.duel"}, {"version", "1.0"}});
        gd::Device::SetLanguageOverride(gd::SystemLanguage::English);
        LW::Language::Reset();
    }
    ~DataTest() override {
        gd::ContentPaths::authoredRoot(GD_SOURCE_CONTENT_DIR);
        gd::ContentPaths::generatedRoot(GD_GENERATED_CONTENT_DIR);
        gd::Settings::Reset();
        gd::Device::SetLanguageOverride(std::nullopt);
        LW::Language::Reset();
    }

    static void UseContent(const std::string& root) {
        gd::ContentPaths::authoredRoot(root);
        gd::ContentPaths::generatedRoot("");
    }

    // A component as the registry starts it.
    std::unique_ptr<LW::DataComponent> Launch() {
        auto data = std::make_unique<LW::DataComponent>();
        data->InIt();
        return data;
    }

    std::filesystem::path SaveFile() const { return dataDir / "com.example.duel1.0.txt"; }

    // The data folder does not exist until the game makes it.
    TempDir temp_{"gd-data"};
    std::filesystem::path dataDir = temp_ / "data";
};

}  // namespace gdtest
