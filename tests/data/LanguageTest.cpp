// Choosing the language from the device and the shipped list, and the paths that follow from it.
#include <gtest/gtest.h>

#include <fstream>

#include "DataFixture.h"
#include "data/DataConstant.h"

namespace {
using gd::SystemLanguage;

// Each test writes a small language list, sets the device language through an override and checks
// what LW::Language::GetLanguage picks. The device's language wins when the list names it;
// otherwise the game runs in English. That choice then decides the path of the contant table and
// which texts LW::DataComponent loads. The list and the choice are kept after the first
// GetLanguage call, so a test that changes either calls LW::Language::Reset before asking again.
class LanguageTest : public gdtest::DataTest {
  protected:
    // A content folder whose only resource is the language list (none when `list` is null).
    void ShipList(const char* list) {
        root = dataDir / "content";
        // An ofstream does not create missing folders, so they must exist first. Folders that are
        // already there are accepted, so a test can call this many times.
        std::filesystem::create_directories(root / "resources");
        // Binary mode keeps CR LF and bare LF exactly as the case spells them. The temporary
        // stream closes at the end of the statement, so the text is on disk before anything reads
        // it.
        if (list) std::ofstream(root / "resources/Language.txt", std::ios::binary) << list;
        // This also empties the generated root, so the fixture tables are out of reach from here
        // on.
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
    // Entries end at a comma or at CR LF, but not at a bare LF: "English\nGerman" is one unknown
    // name, so a German device gets English. In "German\nEnglish" the English result is likewise
    // the fallback and not a match. German, Chinese and Unknown use the path without a suffix, and
    // Indonesian has the suffix "_Indonesia", which differs from its enum name.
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
        // A byte-order mark an editor put before the first name is not part of it.
        {"\xEF\xBB\xBFSpanish,English", SystemLanguage::Spanish, SystemLanguage::Spanish,
         "Data/contant_Spanish"},
        {nullptr, SystemLanguage::German, SystemLanguage::English, "Data/contant_English"},
    };
    for (const Case& c : cases) {
        ShipList(c.list);
        // Without this, GetLanguage would return the answer of the previous case.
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
    // Two CR LF breaks give three entries, the last one empty. GetLanguage fills langList as a
    // side effect.
    EXPECT_EQ(LW::Language::langList, (std::vector<std::string>{"English", "German", ""}));
    EXPECT_TRUE(Logged("English\r\nGerman\r\n"));

    ShipList("English\nGerman");
    LW::Language::Reset();
    LW::Language::GetLanguage();
    EXPECT_EQ(LW::Language::langList, (std::vector<std::string>{"English\nGerman"}));
}

// A list that cannot send any device to its language, or a name no device has, is an error in
// the build that names the list; a good list says nothing.
TEST_F(LanguageTest, AListThatNamesNoLanguageOrAWrongNameIsLogged) {
    const std::string everyone = ": every device plays in English";
    struct Case {
        std::string list;
        std::vector<std::string> errors;
    };
    // The message quotes the first entry, with control and non-ASCII bytes written as \xNN, and
    // adds "..." when more entries follow. One valid name is enough to avoid the "names no
    // language" error; each wrong name then gets its own line, in list order. The byte-order mark
    // is a separate literal because the E of "English" would be read as one more hex digit of
    // \xBF.
    const std::vector<Case> cases = {
        {"English,German\r\n", {}},
        {"\xEF\xBB\xBF"
         "English,German",
         {}},
        {"", {"the language list \"Language\" is empty" + everyone}},
        {",\r\n,", {"the language list \"Language\" is empty" + everyone}},
        {"\x01\xFEzq\n\x7F,abc",
         {"the language list \"Language\" names no language (it reads \"\\x01\\xFEzq\\x0A\\x7F\", "
          "...)" +
          everyone}},
        {"English\nGerman",
         {"the language list \"Language\" names no language (it reads \"English\\x0AGerman\")" +
          everyone}},
        {"English,Germn,Klingon",
         {"the language list \"Language\": \"Germn\" is not a language name, so no device plays "
          "in it",
          "the language list \"Language\": \"Klingon\" is not a language name, so no device "
          "plays in it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ShipList(c.list.c_str());
        LW::Language::Reset();
        log->Clear();
        LW::Language::GetLanguage();
        std::vector<std::string> errors;
        for (const gd::LogLine& l : log->Lines())
            if (l.level == gd::LogLevel::Error) errors.push_back(l.text);
        // Whole vectors are compared, so an extra, missing or reordered error fails the case.
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(LanguageTest, TheListIsReadOncePerRun) {
    ShipList("English,German");
    gd::Device::SetLanguageOverride(SystemLanguage::German);
    EXPECT_EQ(LW::Language::GetLanguage(), SystemLanguage::German);
    // The file now lacks German, so a second read would give English. No Reset is called, and the
    // first answer has to stay.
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
        // Each case launches a new component because the texts are loaded for the language in
        // force at that moment. French ends up with the English text.
        EXPECT_EQ(Launch()->LocalData[5].content, c.text);
    }
}

}  // namespace
