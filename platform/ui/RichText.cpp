/*
 * Turns a string with inline tags into runs of uniform style, in one pass from left to right.
 * Parse keeps a stack of styles with the caller's base style at the bottom: an opening tag pushes
 * a changed copy of the top, a closing tag cuts the stack back, and plain characters gather in a
 * buffer that becomes a run when the style is about to change. Strip goes through the same parser,
 * so both agree on what counts as markup.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace gd {
namespace {
struct Named {
    std::string_view name;
    Color color;
};
// Names are compared byte for byte, so "red" is found and "Red" is not.
constexpr Named kNamed[] = {
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
};

// Gives 0 to 15 for a hex digit of either case and -1 for anything else; test for that before
// calculating with it.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The inner cast matters: tolower is undefined for the negative values that UTF-8 bytes have
    // where char is signed.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Removes one matching pair of quotes. The size test keeps a lone quote character from serving as
// both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Style {
    Color color;
    int size;
    bool bold, italic;
};
}  // namespace

// `out` is written only on success, so a failed parse leaves the caller's colour as it was.
bool RichText::ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return false;
        const bool shortForm = v.size() <= 4;
        // Alpha stays 1 when the value carries no alpha digits.
        float ch[4] = {1, 1, 1, 1};
        const size_t n = shortForm ? v.size() : v.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            int value;
            if (shortForm) {
                const int h = Hex(v[i]);
                if (h < 0) return false;
                // Times 17 repeats the digit: 8 gives 136, the same as 88 in the long form.
                value = h * 17;
            } else {
                const int h1 = Hex(v[2 * i]), h2 = Hex(v[2 * i + 1]);
                if (h1 < 0 || h2 < 0) return false;
                value = h1 * 16 + h2;
            }
            ch[i] = static_cast<float>(value) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    for (const auto& n : kNamed)
        if (n.name == v) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, int baseSize,
                                     bool rich) {
    std::vector<TextRun> runs;
    // kinds[i] is the tag that opened stack[i + 1]; stack[0] is the base style and is not popped.
    std::vector<Style> stack{{baseColor, baseSize, false, false}};
    std::vector<char> kinds;  // which tag opened each pushed style: c, s, b, i
    std::string current;
    // Has to run before the stack changes, because it reads the style from the top. Text in the
    // same style as the last run joins it, so "a<b></b>b" gives the single run "ab".
    auto flush = [&] {
        if (current.empty()) return;
        const Style& s = stack.back();
        if (!runs.empty() && runs.back().color == s.color && runs.back().size == s.size &&
            runs.back().bold == s.bold && runs.back().italic == s.italic)
            runs.back().text += current;
        else
            runs.push_back({current, s.color, s.size, s.bold, s.italic});
        current.clear();
    };
    // Returns false and changes nothing if no such tag is open, which leaves the closing tag in
    // the text.
    auto close = [&](char kind) {
        // Closing pops the innermost matching tag (and anything opened inside it).
        for (size_t i = kinds.size(); i-- > 0;)
            if (kinds[i] == kind) {
                flush();
                // With <b><i> open, </b> matches at index 0: kinds becomes empty and only the base
                // style remains, so a later </i> is plain text.
                kinds.resize(i);
                stack.resize(i + 1);
                return true;
            }
        return false;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, end - i - 1);
                bool handled = false;
                // Copying the style in force makes nested tags add up.
                Style next = stack.back();
                // Stays 0 for closing tags, which have already changed the stack, so nothing is
                // pushed for them below.
                char kind = 0;
                if (tag.starts_with("color=")) {
                    handled = ParseColor(tag.substr(6), next.color);
                    next.color.a *= baseColor.a;  // fading the label fades its coloured words too
                    kind = 'c';
                } else if (tag.starts_with("size=")) {
                    std::string_view v = Unquote(tag.substr(5));
                    int n = 0;
                    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                    // The whole value must be a positive number that fits an int: "20" passes,
                    // "20px" and "0" do not.
                    handled = ec == std::errc() && p == v.data() + v.size() && n > 0;
                    next.size = n;
                    kind = 's';
                } else if (tag == "b") {
                    next.bold = handled = true;
                    kind = 'b';
                } else if (tag == "i") {
                    next.italic = handled = true;
                    kind = 'i';
                } else if (tag == "/color") {
                    handled = close('c');
                } else if (tag == "/size") {
                    handled = close('s');
                } else if (tag == "/b") {
                    handled = close('b');
                } else if (tag == "/i") {
                    handled = close('i');
                }
                if (handled) {
                    if (kind) {
                        flush();
                        stack.push_back(next);
                        kinds.push_back(kind);
                    }
                    i = end + 1;
                    continue;
                }
            }
        }
        // A '<' that starts no valid tag is copied alone and scanning goes on right behind it, so
        // in "a < <b>x" the <b> still works.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const auto& r : Parse(text, Color::white(), 1)) out += r.text;
    return out;
}

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points.
// Markup is not removed here.
int RichText::VisibleLength(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80 && c != '\n') ++n;
    return n;
}

}  // namespace gd
