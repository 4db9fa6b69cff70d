#pragma once
// Rich-text markup of labels: <color=#RRGGBB[AA]> or <color=name>, <size=N>, <b>, <i> and their
// closing tags. Unknown or malformed tags stay in the text as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace gd {

struct TextRun {
    std::string text;  // UTF-8, no markup
    Color color;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

struct RichText {
    // Splits marked-up text into runs of one style; with `rich` false the text is one run.
    // A <color> run's alpha is the tag's times the base colour's.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, int baseSize,
                                      bool rich = true);
    // The text without its markup.
    static std::string Strip(std::string_view text);
    // Number of characters (code points) a reader sees, line breaks excluded.
    static int VisibleLength(std::string_view plainUtf8);
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace gd
