// Every reader of JSON from outside or from authored content, given a number out of range or
// lists nested past the bound: each refuses the text with the file (where it has one) and the
// member named, and nothing throws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/Prefab.h"
#include "platform/device/Settings.h"
#include "platform/serial/JsonRecord.h"
#include "platform/skeleton/SkeletonJson.h"
#include "services/ConfigJson.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// One row of the table both tests loop over. The readers report failure in different ways (a bool,
// a result object, a null pointer, an empty optional), and `read` brings them to one form, so
// covering another reader takes only another row.
struct Reader {
    const char* name;
    // A valid document with "@" where the value under test goes.
    std::string document;
    // The member's path, as the refusal names it (with the file first where there is one).
    std::string member;
    // Reads the text; false with the refusal in `error`.
    std::function<bool(const std::string& text, std::string& error)> read;
};

class JsonReaders : public gdtest::EngineTest {
  protected:
    JsonReaders() {
        // `dir` is a member, so it exists before this body runs and outlasts the destructor's
        // body. The content roots are shared by the whole program: they point away from the real
        // content here and must be put back afterwards.
        fs::create_directories(dir / "content");
        gd::ContentPaths::authoredRoot((dir / "content").string());
        gd::ContentPaths::generatedRoot("");
        gd::Settings::Reset();
    }
    // Without this, later tests in the same program would look for content in this test's folder
    // and keep the settings loaded here.
    ~JsonReaders() override {
        gd::ContentPaths::authoredRoot(GD_SOURCE_CONTENT_DIR);
        gd::ContentPaths::generatedRoot(GD_GENERATED_CONTENT_DIR);
        gd::Settings::Reset();
    }

    std::vector<Reader> Readers() const {
        // Only the settings reader opens a file. The skeleton and prefab paths are just names
        // passed along with the text, expected at the front of the refusal. The lambdas capture
        // all three by copy because they outlive this function.
        const std::string settings = (dir / "override.json").string();
        const std::string skeleton = "Bundle/Spine/t/t_SkeletonData.asset";
        const std::string prefab = "Bundle/UIPrefab/T.prefab";
        // `dataJson` is a string that itself holds JSON, hence the escaped quotes in `list`.
        // Placing "@" in `outer` tests the parse of the answer, placing it in `list` the second
        // parse of the text inside.
        auto recommendation = [](const std::string& outer, const std::string& list) {
            return R"({"errorCode":0,"x":)" + outer + R"(,"result":{"result":{"dataJson":")" +
                   list + R"("}}})";
        };
        return {
            {"settings", R"({"version": "2.0", "ads_simulator": {"banner": {"fill": @}}})",
             settings + ": ads_simulator.banner.fill",
             [settings](const std::string& text, std::string& error) {
                 // The temporary stream is closed at the end of this statement, so the text is on
                 // disk before Load opens the file; each call replaces the previous content.
                 std::ofstream(settings, std::ios::binary) << text;
                 return gd::Settings::Load(settings, error);
             }},
            {"skeleton", R"({"skeleton": "t", "format": 1, "bones": [{"name": "root", "x": @}]})",
             skeleton + ": bones[0].x",
             [skeleton](const std::string& text, std::string& error) {
                 auto r = gd::SkeletonJson::Read(text, skeleton);
                 error = r.error;
                 return static_cast<bool>(r);
             }},
            {"prefab or scene",
             R"({"name": "T", "components": [{"type": "Image", "color": [@, 1, 1, 1]}]})",
             prefab + ": components[0].color[0]",
             [prefab](const std::string& text, std::string& error) {
                 std::vector<std::string> errors;
                 auto parsed = gd::PrefabLoader::Parse(text, prefab, &errors);
                 // Several messages may have been collected; the last one is compared.
                 if (!errors.empty()) error = errors.back();
                 return parsed != nullptr;
             }},
            {"configuration", R"({"ad": {"banner": {"enable": true, "cacheCount": @}}})",
             "ad.banner.cacheCount",
             [](const std::string& text, std::string& error) {
                 return LW::ConfigJson::ParseRootObject(text, &error) != nullptr;
             }},
            {"promotion list", R"({"data": [{"url": "u", "jump": "j", "size": @}]})",
             "data[0].size",
             [](const std::string& text, std::string& error) {
                 return LW::ConfigJson::ParseOpenScreenData(text, &error) != nullptr;
             }},
            {"recommendation answer", recommendation("@", R"({\"data\":[]})"), "x",
             [](const std::string& text, std::string& error) {
                 return LW::ConfigJson::ParseRecommendation(text, &error) != nullptr;
             }},
            {"promotion list inside the answer", recommendation("0", R"({\"data\":[],\"n\":@})"),
             "dataJson: n",
             [](const std::string& text, std::string& error) {
                 return LW::ConfigJson::ParseRecommendation(text, &error) != nullptr;
             }},
            {"save tool input",
             R"({"NoviceGuide":1,"Gold":@,"Level":20001,"AdCount":[],"newEquipCount":[]})", "Gold",
             [](const std::string& text, std::string& error) {
                 // The default GameData serves only to supply the list of fields to read.
                 return gd::JsonRecord::Read(text, LW::GameData{}.Fields(), error).has_value();
             }},
        };
    }

    const gdtest::TempDir dir{"gd-readers"};
};

// Fills in a template: `"x": @` with "1e999" becomes `"x": 1e999`. Only the first "@" is replaced,
// and a document without one would make replace throw.
std::string With(std::string document, const std::string& value) {
    document.replace(document.find('@'), 1, value);
    return document;
}

TEST_F(JsonReaders, RefuseANumberOutOfRangeNamingTheMember) {
    for (const Reader& r : Readers()) {
        SCOPED_TRACE(r.name);
        std::string error;
        // The template must be accepted with a plain 1 first; otherwise a mistake elsewhere in it
        // could pass for the refusal under test.
        ASSERT_TRUE(r.read(With(r.document, "1"), error)) << error;
        for (const char* number : {"1e999", "-1e999", "123e456789"}) {
            // Cleared so that the message for one number cannot satisfy the checks for the next.
            error.clear();
            EXPECT_FALSE(r.read(With(r.document, number), error));
            // The documents are single lines, so the line is known, while the column differs from
            // reader to reader and is left open.
            EXPECT_NE(error.find(r.member + " (line 1, column "), std::string::npos) << error;
            EXPECT_NE(error.find(std::string("the number ") + number + " is out of range"),
                      std::string::npos)
                << error;
        }
    }
}

TEST_F(JsonReaders, RefuseListsNestedPastTheBound) {
    // 65 lists exceed the bound of 64 by themselves, however deep "@" already sits in a document.
    const std::string deep(65, '[');
    for (const Reader& r : Readers()) {
        SCOPED_TRACE(r.name);
        // Shallow lists are read as usual (refused, if at all, for their type).
        std::string error;
        // The result is ignored on purpose: a list where a number belongs may be refused, but not
        // for its depth.
        r.read(With(r.document, "[[[1]]]"), error);
        EXPECT_EQ(error.find("nest deeper"), std::string::npos) << error;
        // The brackets are closed, so the text is well formed and cannot be refused for its
        // syntax. `error` needs no clearing, as the check above has shown that it holds no message
        // about depth.
        EXPECT_FALSE(r.read(With(r.document, deep + std::string(65, ']')), error));
        EXPECT_NE(error.find("deeper than 64 levels"), std::string::npos) << error;
    }
}

}  // namespace
