// The bounded JSON parse every reader goes through: it builds what the library builds, refuses
// numbers no double holds and text nested past the bound, and says where.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/serial/JsonParse.h"
#include "platform/serial/PrintableText.h"

namespace {
using gd::JsonParseError;
using Kind = JsonParseError::Kind;

std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonParse, BuildsWhatTheLibraryBuilds) {
    const char* texts[] = {
        R"({"b": 1, "a": [true, null, -2, 18446744073709551615, 0.5, "\u00e9\u4e2d"], "c": {}})",
        R"([[], [[]], {"k": {"k": [1e-999, 1E+3]}}])",
        R"("just a text")",
        R"({"dup": 1, "x": 2, "dup": 3})",  // the last of a repeated key wins, as in the library
        "  \n 42 \t",
    };
    for (const char* text : texts) {
        nlohmann::json got;
        nlohmann::ordered_json ordered;
        JsonParseError error;
        ASSERT_TRUE(gd::ParseJson(text, got, error)) << text << ": " << error.Text();
        ASSERT_TRUE(gd::ParseJson(text, ordered, error)) << text << ": " << error.Text();
        EXPECT_EQ(got, nlohmann::json::parse(text)) << text;
        EXPECT_EQ(ordered.dump(), nlohmann::ordered_json::parse(text).dump()) << text;
    }
}

TEST(JsonParse, RefusesWithThePlaceAndTheField) {
    struct Case {
        std::string text;
        Kind kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"({"banner":1e999})", Kind::OutOfRange,
         "banner (line 1, column 11): the number 1e999 is out of range"},
        {"{\"ad\": {\"network\": [\n  {\"w\": 1},\n  {\"w\": -1e999}]}}", Kind::OutOfRange,
         "ad.network[1].w (line 3, column 9): the number -1e999 is out of range"},
        {"[0, 1, 2e400]", Kind::OutOfRange,
         "[2] (line 1, column 8): the number 2e400 is out of range"},
        {"1e999", Kind::OutOfRange, "line 1, column 1: the number 1e999 is out of range"},
        // A whole number too long for any integer is read as a double, and is out of range too.
        {"{\"n\": " + std::string(400, '9') + "}", Kind::OutOfRange,
         "n (line 1, column 7): the number " + std::string(40, '9') + "... is out of range"},
        {"{\n  \"skeleton\": \"bad\",\n  \"bones\": [ }", Kind::Syntax,
         "line 3, column 14: not valid JSON"},
        {"", Kind::Syntax, "line 1, column 1: not valid JSON"},
        {R"({"a": 1} x)", Kind::Syntax, "line 1, column 10: not valid JSON"},
        {"{\"a\": \"\xff\"}", Kind::Syntax, "line 1, column 8: not valid JSON"},
        {Nested(gd::kMaxJsonNesting + 1), Kind::TooDeep,
         [] {
             std::string path;
             for (int i = 0; i < gd::kMaxJsonNesting; ++i) path += "[0]";
             return path + ": lists and objects nest deeper than 64 levels";
         }()},
        {R"({"a": {"b": [{"c": )" + Nested(62) + "}]}}", Kind::TooDeep,
         "a.b[0].c" +
             [] {
                 std::string path;
                 for (int i = 0; i < 60; ++i) path += "[0]";
                 return path;
             }() +
             ": lists and objects nest deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        nlohmann::json out = "untouched";
        JsonParseError error;
        EXPECT_FALSE(gd::ParseJson(c.text, out, error)) << c.text.substr(0, 60);
        EXPECT_EQ(error.kind, c.kind) << c.text.substr(0, 60);
        EXPECT_EQ(error.Text(), c.message) << c.text.substr(0, 60);
        EXPECT_EQ(out, "untouched");
    }
}

TEST(JsonParse, TheBoundIsInclusiveAndAHugeNestingIsGivenUpAtOnce) {
    nlohmann::json out;
    JsonParseError error;
    EXPECT_TRUE(gd::ParseJson(Nested(gd::kMaxJsonNesting), out, error)) << error.Text();
    EXPECT_TRUE(gd::ParseJson(R"({"a": )" + Nested(gd::kMaxJsonNesting - 1) + "}", out, error));
    EXPECT_FALSE(gd::ParseJson(Nested(3), out, error, 2));
    EXPECT_EQ(error.Text(), "[0][0]: lists and objects nest deeper than 2 levels");

    // Two megabytes of "[" (the library alone would build all of it, and a walk over it would
    // overflow the stack) are refused after 65 of them.
    const std::string deep(2 << 20, '[');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(gd::ParseJson(deep, out, error));
    EXPECT_EQ(error.kind, Kind::TooDeep);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(PrintableText, KeepsTextAndEscapesWhatIsNot) {
    struct Case {
        std::string bytes, shown;
    };
    const std::vector<Case> cases = {
        {"GameData 保存 é", "GameData 保存 é"},
        {"a\xff"
         "b",
         "a\\xFFb"},
        {"cut \xe4\xbf", "cut \\xE4\\xBF"},                 // a sequence cut short
        {"\xc0\xaf", "\\xC0\\xAF"},                         // an overlong "/"
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},       // above U+10FFFF
        {"line\nbreak\t\x7f", "line\\x0Abreak\\x09\\x7F"},  // control characters
        {std::string("nul\0end", 7), "nul\\x00end"},
    };
    for (const Case& c : cases) EXPECT_EQ(gd::PrintableText(c.bytes), c.shown) << c.shown;
}

}  // namespace
