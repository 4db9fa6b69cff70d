// content/settings.json, the file merged over it, and the typed getters' defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/ContentPaths.h"
#include "platform/device/Settings.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// Gives each test its own temporary content folder with a small settings.json, so expected values
// such as version 2.0 or retries 3 come from this constructor and not from the shipped content.
class SettingsTest : public gdtest::EngineTest {
  protected:
    SettingsTest() {
        fs::create_directories(dir / "content");
        Write(
            "content/settings.json",
            R"({"package_identifier": "com.example.base", "version": "2.0", "ads_simulator": {"banner": {"fill": 0.5}},
                  "retries": 3, "ratio": 0.25, "verbose": true})");
        // Both roots are redirected before Reset, so the settings read afterwards come from the
        // temporary folder.
        gd::ContentPaths::authoredRoot((dir / "content").string());
        gd::ContentPaths::generatedRoot("");
        gd::Settings::Reset();
    }
    // This body runs before the dir member is destroyed, so the content roots no longer point into
    // the temporary folder when it goes away.
    ~SettingsTest() override {
        gd::ContentPaths::authoredRoot(GD_SOURCE_CONTENT_DIR);
        gd::ContentPaths::generatedRoot(GD_GENERATED_CONTENT_DIR);
        gd::Settings::Reset();
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    gdtest::TempDir dir{"gd-settings"};
};

TEST_F(SettingsTest, ContentSettingsAreReadWithoutLoading) {
    EXPECT_EQ(gd::Settings::PackageIdentifier(), "com.example.base");
    EXPECT_EQ(gd::Settings::GetInt("retries", 0), 3);
    EXPECT_DOUBLE_EQ(gd::Settings::GetNumber("ratio", 0), 0.25);
    EXPECT_TRUE(gd::Settings::GetBool("verbose", false));
    EXPECT_EQ(gd::Settings::GetString("recommend_base_url", "http://127.0.0.1:8780"),
              "http://127.0.0.1:8780");
}

TEST_F(SettingsTest, AnOverrideFileMergesOverTheContentSettings) {
    std::string error;
    const std::string file = Write(
        "mine.json",
        R"({"version": "2.1", "ads_simulator": {"banner": {"latency": 1}}, "retries": null})");
    ASSERT_TRUE(gd::Settings::Load(file, error)) << error;
    EXPECT_EQ(gd::Settings::Version(), "2.1");
    EXPECT_EQ(gd::Settings::PackageIdentifier(), "com.example.base");
    EXPECT_EQ(gd::Settings::GetInt("retries", 9), 9);  // null removes the key
    // Nested objects are merged key by key: fill 0.5 survives from the content file while latency
    // 1 arrives from the override.
    const auto& banner = gd::Settings::Document()["ads_simulator"]["banner"];
    EXPECT_EQ(banner["fill"], 0.5);
    EXPECT_EQ(banner["latency"], 1);
}

TEST_F(SettingsTest, BadFilesAreRefusedByNameAndChangeNothing) {
    struct Case {
        std::string file;
        const char* message;
    };
    const std::vector<Case> cases = {
        {(dir / "missing.json").string(), "missing.json: cannot read the settings file"},
        {Write("broken.json", "{\"version\": "), "broken.json: not valid JSON"},
        {Write("list.json", "[1, 2]"), "list.json: the settings must be a JSON object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(gd::Settings::Load(c.file, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The version is still the 2.0 of the content file after each refused load.
        EXPECT_EQ(gd::Settings::Version(), "2.0");
    }
}

TEST_F(SettingsTest, AMistypedKeyFallsBackToItsDefaultAndIsLoggedOnce) {
    // The number replaces the text "2.0", so Version() can only answer with its built-in default,
    // not with the earlier value.
    gd::Settings::Merge({{"version", 3}});
    EXPECT_EQ(gd::Settings::Version(), GD_VERSION);
    EXPECT_EQ(gd::Settings::Version(), GD_VERSION);
    // 0.25 is not an integer, so the default 7 comes back instead of a truncated 0.
    EXPECT_EQ(gd::Settings::GetInt("ratio", 7), 7);
    int warnings = 0;
    // Each comparison adds 0 or 1. The filter names the version key, so a warning about ratio
    // would not be counted.
    for (const auto& line : log->Lines())
        warnings += line.text.find("\"version\" should be a text") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
