#pragma once
// Where lines of text may break and how a paragraph is filled into lines of a width. Knows no
// font: the caller says how wide a piece of text is (Fonts::Wrap measures with a style).
//
// Lines break at spaces (the space is dropped), and between characters of scripts written
// without spaces (Chinese, Japanese), though never before closing punctuation, "ー" or small
// kana nor after an opening bracket; between any characters when a word is wider than the
// line. Explicit "\n" always breaks. A width of 0 or less breaks only at "\n".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gd {

class LineBreaker {
  public:
    // The width of a piece of UTF-8 text, in whatever unit maxWidth is given in.
    using Width = std::function<float(std::string_view utf8)>;

    static std::vector<std::string> Wrap(std::string_view utf8, float maxWidth, const Width& width);

    // Characters that may not begin a line: closing brackets and punctuation, the prolonged
    // sound mark, small kana and iteration marks (they belong to what comes before them).
    static bool NoLineStart(char32_t c);
    // Characters that may not end a line: opening brackets and quotes.
    static bool NoLineEnd(char32_t c);
    // Characters of scripts written without spaces between words.
    static bool BreaksAnywhere(char32_t c);
    // Whether a line may break between two characters with no space between them.
    static bool MayBreakBetween(char32_t before, char32_t after);
};

}  // namespace gd
