// Choosing the language from the device and the shipped list, and the paths that follow from it.
#include <gtest/gtest.h>

#include <fstream>

#include "DataFixture.h"
#include "data/DataConstant.h"

namespace {
using gd::SystemLanguage;

class LanguageTest : public gdtest::DataTest {
  protected:
    // A content folder whose only resource is the language list (none when `list` is null).
    void ShipList(const char* list) {
        root = dataDir / "content";
        std::filesystem::create_directories(root / "resources");
        if (list) std::ofstream(root / "resources/Language.txt", std::ios::binary) << list;
        UseContent(root.string());
    }
    std::filesystem::path root;
};

TEST_F(LanguageTest, DeviceLanguageAgainstTheShippedList) {
    struct Case {
        const char* list;
        SystemLanguage device;
        SystemLanguage expected;
        const char* contant;
    };
    const std::vector<Case> cases = {
        {"English,German", SystemLanguage::German, SystemLanguage::German, "Data/contant"},
        {"English,Korean", SystemLanguage::German, SystemLanguage::English, "Data/contant_English"},
        {"English\r\nGerman\r\n", SystemLanguage::German, SystemLanguage::German, "Data/contant"},
        {"English\nGerman", SystemLanguage::German, SystemLanguage::English,
         "Data/contant_English"},
        {"German\nEnglish", SystemLanguage::English, SystemLanguage::English,
         "Data/contant_English"},
        {"English,Korean", SystemLanguage::Korean, SystemLanguage::Korean, "Data/contant_Korean"},
        {"English,Chinese", SystemLanguage::Chinese, SystemLanguage::Chinese, "Data/contant"},
        {"English,Indonesian", SystemLanguage::Indonesian, SystemLanguage::Indonesian,
         "Data/contant_Indonesia"},
        {"English,,Unknown", SystemLanguage::Unknown, SystemLanguage::Unknown, "Data/contant"},
        {nullptr, SystemLanguage::German, SystemLanguage::English, "Data/contant_English"},
    };
    for (const Case& c : cases) {
        ShipList(c.list);
        LW::Language::Reset();
        gd::Device::SetLanguageOverride(c.device);
        const std::string what = c.list ? c.list : "(no list)";
        EXPECT_EQ(LW::Language::GetLanguage(), c.expected) << what;
        EXPECT_EQ(LW::DataConstant::contantDataPath(), c.contant) << what;
    }
}

TEST_F(LanguageTest, ListSplittingKeepsEmptyAndJoinedEntries) {
    ShipList("English\r\nGerman\r\n");
    LW::Language::GetLanguage();
    EXPECT_EQ(LW::Language::langList, (std::vector<std::string>{"English", "German", ""}));
    EXPECT_TRUE(Logged("English\r\nGerman\r\n"));

    ShipList("English\nGerman");
    LW::Language::Reset();
    LW::Language::GetLanguage();
    EXPECT_EQ(LW::Language::langList, (std::vector<std::string>{"English\nGerman"}));
}

TEST_F(LanguageTest, TheListIsReadOncePerRun) {
    ShipList("English,German");
    gd::Device::SetLanguageOverride(SystemLanguage::German);
    EXPECT_EQ(LW::Language::GetLanguage(), SystemLanguage::German);
    std::ofstream(root / "resources/Language.txt", std::ios::binary) << "English";
    EXPECT_EQ(LW::Language::GetLanguage(), SystemLanguage::German);
}

TEST_F(LanguageTest, TheDataComponentLoadsTheTextsOfTheChosenLanguage) {
    struct Case {
        SystemLanguage device;
        const char* text;
    };
    for (const Case& c :
         {Case{SystemLanguage::German, "Kampf!"}, Case{SystemLanguage::French, "Fight!"}}) {
        LW::Language::Reset();
        gd::Device::SetLanguageOverride(c.device);
        EXPECT_EQ(Launch()->LocalData[5].content, c.text);
    }
}

}  // namespace
