// The device's language, identity and data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/device/Device.h"
#include "platform/device/Settings.h"
#include "support/TempDir.h"

namespace {
using gd::SystemLanguage;

// Sets or clears environment variables for one test and puts them back afterwards.
class Env {
  public:
    // A variable that was not set before is unset again and not left empty, since code may treat
    // the two differently.
    ~Env() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        // Only the value from before the first Set is kept. A test may change LC_ALL several
        // times, and the destructor still restores what the process started with.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The value is copied at once because the pointer from getenv may become invalid when
            // the environment changes.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // Null removes the variable, while "" leaves it set but empty.
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceTest, LanguageFromTheLocale) {
    // The encoding after the dot and the modifier after @ do not affect the result. For Chinese
    // the region decides: CN is simplified, TW and HK are traditional, and a bare zh stays the
    // general Chinese. "C", "POSIX", unknown codes and an empty name give Unknown.
    const std::vector<std::pair<const char*, SystemLanguage>> cases = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"pt_BR", SystemLanguage::Portuguese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(gd::SystemLanguageFromLocale(locale), expected) << locale;
}

TEST(DeviceTest, LocaleVariablesInPosixOrderAndTheOverride) {
    Env env;
    // All three variables are cleared first, so the machine's own locale cannot decide the result.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", nullptr);
    EXPECT_EQ(gd::Device::systemLanguage(), SystemLanguage::Unknown);
    // The variables are added from the weakest to the strongest, so each step must change the
    // answer: LANG, then LC_MESSAGES, then LC_ALL. The environment is read again on each call.
    env.Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(gd::Device::systemLanguage(), SystemLanguage::French);
    env.Set("LC_MESSAGES", "ko_KR.UTF-8");
    EXPECT_EQ(gd::Device::systemLanguage(), SystemLanguage::Korean);
    env.Set("LC_ALL", "");  // set but empty: not counted
    EXPECT_EQ(gd::Device::systemLanguage(), SystemLanguage::Korean);
    env.Set("LC_ALL", "de_AT");
    EXPECT_EQ(gd::Device::systemLanguage(), SystemLanguage::German);

    // LC_ALL still says German here, so Spanish proves that the override beats the environment. It
    // is global and must be cleared, or later tests would see it.
    gd::Device::SetLanguageOverride(SystemLanguage::Spanish);
    EXPECT_EQ(gd::Device::systemLanguage(), SystemLanguage::Spanish);
    gd::Device::SetLanguageOverride(std::nullopt);
    EXPECT_EQ(gd::Device::systemLanguage(), SystemLanguage::German);
}

TEST(DeviceTest, LanguageNamesRoundTrip) {
    // The values from 0 to 42 must each have a name of their own, or the way back would give
    // another language.
    for (int i = 0; i <= 42; ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(gd::SystemLanguageFromName(gd::SystemLanguageName(language)), language);
    }
    EXPECT_EQ(gd::SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    // Names are matched with their exact case.
    EXPECT_FALSE(gd::SystemLanguageFromName("german"));
}

TEST(DeviceTest, IdentityComesFromTheSettings) {
    gd::Settings::Reset();
    // A null setting counts as absent, so the built-in identifier and version are used.
    gd::Settings::Merge({{"package_identifier", nullptr}, {"version", nullptr}});
    EXPECT_EQ(gd::Device::identifier(), "com.lanternworks.gearduel");
    EXPECT_EQ(gd::Device::version(), GD_VERSION);
    gd::Settings::Merge({{"package_identifier", "a.b.c"}, {"version", "1.2"}});
    EXPECT_EQ(gd::Device::identifier() + gd::Device::version(), "a.b.c1.2");
    gd::Settings::Reset();
}

TEST(DeviceTest, DataFolderFromXdgThenHomeAndCreatedWhenMissing) {
    // Env is declared before the folder, so the folder is destroyed first and the variables are
    // restored last.
    Env env;
    const gdtest::TempDir temp("gd-device");
    const std::filesystem::path& base = temp.path();
    env.Set("XDG_DATA_HOME", base.c_str());
    EXPECT_EQ(gd::Device::DefaultPersistentDataPath(), (base / "gearduel").string());
    // An empty XDG_DATA_HOME counts as not set, which makes HOME the base, with .local/share below
    // it.
    env.Set("XDG_DATA_HOME", "");
    env.Set("HOME", base.c_str());
    EXPECT_EQ(gd::Device::DefaultPersistentDataPath(), (base / ".local/share/gearduel").string());

    // The data path is global, so the old one is kept and put back while the temporary folder
    // still exists.
    const std::string previous = gd::Device::persistentDataPath();
    // Neither "nested" nor "data" exists yet, so the setter has to create the parent folder too.
    gd::Device::persistentDataPath((base / "nested/data").string());
    EXPECT_TRUE(std::filesystem::is_directory(base / "nested/data"));
    gd::Device::persistentDataPath(previous);
}

}  // namespace
