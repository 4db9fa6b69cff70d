/*
 * Checks line wrapping and UTF-8 decoding with no font loaded, by passing the line breaker a
 * measure that counts characters. Both sides rest on the same decoder: the measure steps through
 * the text with gd::NextCodepoint, and the last test pins down what that function returns for
 * valid and malformed bytes. Widths in the tables are therefore numbers of characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/LineBreaker.h"
#include "platform/render/Utf8.h"

// Where lines break, without a font: every character is one unit wide.
namespace {

// NextCodepoint moves i past what it read, so each turn of the loop is one character. Each
// replacement for malformed bytes counts as one as well.
float Characters(std::string_view utf8) {
    float n = 0;
    for (size_t i = 0; i < utf8.size(); ++n) gd::NextCodepoint(utf8, i);
    return n;
}

std::vector<std::string> Wrap(std::string_view text, float width) {
    return gd::LineBreaker::Wrap(text, width, Characters);
}

TEST(LineBreaker, FillsEachLineAndBreaksWhereTheScriptAllows) {
    // For example, "你好，世界。" at width 2 could hold 你好 on its first line, but the comma may not
    // start the next one, so 好 moves down with it and 你 stands alone.
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Latin at spaces, the space dropped",
         "the quick brown fox",
         10,
         {"the quick", "brown fox"}},
        {"a space that overflows ends the line", "abcde fgh", 5, {"abcde", "fgh"}},
        {"a word wider than the line, between any characters",
         "abcdefghij",
         4,
         {"abcd", "efgh", "ij"}},
        {"a long word after a short one", "ab cdefgh", 4, {"ab", "cdef", "gh"}},
        {"explicit newlines always break", "ab\ncd\n\nef", 100, {"ab", "cd", "", "ef"}},
        {"no width: newlines only", "a very long line\nnext", 0, {"a very long line", "next"}},
        {"empty text is one empty line", "", 5, {""}},
        {"Chinese between any two characters", "你好世界", 3, {"你好世", "界"}},
        {"closing punctuation stays with what it closes",
         "你好，世界。",
         2,
         {"你", "好，", "世", "界。"}},
        {"the prolonged sound mark and small kana never start a line",
         "カラーちょっと",
         2,
         {"カ", "ラー", "ちょ", "っと"}},
        {"an opening bracket never ends a line", "彼は「はい」", 3, {"彼は", "「は", "い」"}},
        {"Korean breaks at its spaces only", "안녕하세요 친구", 6, {"안녕하세요", "친구"}},
        {"Japanese with a Latin word", "ねえ Pipちゃん", 6, {"ねえ Pip", "ちゃん"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Wrap(c.text, c.width), c.lines);
    }
}

// The text has no spaces or newlines, so the breaker has nothing it may drop. The literal is in
// pieces because a hex escape runs on through any hex digits after it, and the c, d, e and f that
// follow would be read as part of the byte.
TEST(LineBreaker, MalformedTextIsNeverCutInsideACharacterNorLost) {
    // A stray continuation byte, a truncated sequence and a valid two-byte character.
    const std::string text =
        "ab\x80"
        "cd\xE4\xBD"
        "ef\xC3\xA9gh";
    const auto lines = Wrap(text, 3);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(Characters(line), 3) << line;
        joined += line;
    }
    EXPECT_EQ(joined, text);
    // Joining the lines would hide a cut between the two bytes of é, since it puts them back
    // together, so one line must hold both.
    bool eAcuteWhole = false;
    for (const auto& line : lines) eAcuteWhole = eAcuteWhole || line.find("\xC3\xA9") != line.npos;
    EXPECT_TRUE(eAcuteWhole);
}

TEST(Utf8, DecodesCharactersAndReplacesWhatIsMalformed) {
    // The number of replacements matters as well as their place: the overlong three-byte form
    // gives one, while the cut-short pair gives two.
    struct Case {
        std::string bytes;
        std::vector<char32_t> chars;
    };
    const Case cases[] = {
        {"a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80", {U'a', 0xE9, 0x4F60, 0x1F600}},
        {"\x80z", {0xFFFD, U'z'}},              // continuation byte alone
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},         // overlong lead byte
        {"\xE0\x80\xAF", {0xFFFD}},             // overlong three-byte form
        {"\xED\xA0\x80", {0xFFFD}},             // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD}},         // past U+10FFFF
        {"\xE4\xBD", {0xFFFD, 0xFFFD}},         // cut short at the end
        {"\xE4z\xA0", {0xFFFD, U'z', 0xFFFD}},  // interrupted
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // The loop has no step of its own; NextCodepoint must move i forward even on malformed
        // bytes, or it would never end.
        for (size_t i = 0; i < c.bytes.size();) got.push_back(gd::NextCodepoint(c.bytes, i));
        EXPECT_EQ(got, c.chars) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
