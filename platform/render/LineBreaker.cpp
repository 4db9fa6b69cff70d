#include "platform/render/LineBreaker.h"

#include "platform/render/Utf8.h"

namespace gd {

// Characters that may not begin a line: closing brackets and punctuation, the prolonged sound
// mark, small kana and iteration marks (they belong to what comes before them).
bool LineBreaker::NoLineStart(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"!),.:;?]}\u00BB\u2019\u201D\u2025\u2026\u2030\u3001\u3002\u3005\u3009\u300B"
        U"\u300D\u300F\u3011\u3015\u3017\u3019\u301B\u301E\u301F\u303B\u3041\u3043"
        U"\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096\u309B\u309C"
        U"\u309D\u309E\u30A0\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7"
        U"\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD\u30FE\u31F0\u31F1\u31F2\u31F3\u31F4"
        U"\u31F5\u31F6\u31F7\u31F8\u31F9\u31FA\u31FB\u31FC\u31FD\u31FE\u31FF\uFE50"
        U"\uFE52\uFE54\uFE55\uFE56\uFE57\uFE5A\uFE5C\uFE5E\uFF01\uFF09\uFF0C\uFF0E"
        U"\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64\uFF65\uFF67\uFF68"
        U"\uFF69\uFF6A\uFF6B\uFF6C\uFF6D\uFF6E\uFF6F\uFF70\uFF9E\uFF9F";
    return kChars.find(c) != std::u32string_view::npos;
}

// Characters that may not end a line: opening brackets and quotes.
bool LineBreaker::NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A"
        U"\u301D\uFE59\uFE5B\uFE5D\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
    return kChars.find(c) != std::u32string_view::npos;
}

// Scripts written without spaces between words: a line may break beside any of their
// characters (Korean separates words by spaces and breaks there).
bool LineBreaker::BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x3190 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool LineBreaker::MayBreakBetween(char32_t before, char32_t after) {
    if (NoLineStart(after) || NoLineEnd(before)) return false;
    return BreaksAnywhere(before) || BreaksAnywhere(after);
}

namespace {

// A place a line may break: the first line ends at byte `at`, the next starts `skip` bytes
// later (1 past a space, 0 between characters). `at` 0 means none.
struct Break {
    size_t at = 0;
    size_t skip = 0;
};

Break LastBreak(std::string_view line) {
    Break last;
    char32_t prev = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t from = i;
        const char32_t cp = NextCodepoint(line, i);
        if (cp == ' ')
            last = {from, 1};
        else if (prev != 0 && prev != ' ' && LineBreaker::MayBreakBetween(prev, cp))
            last = {from, 0};
        prev = cp;
    }
    return last;
}

}  // namespace

std::vector<std::string> LineBreaker::Wrap(std::string_view utf8, float maxWidth,
                                           const Width& width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = utf8.find('\n', start);
        const std::string_view para =
            utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Greedy fill: extend by a character and remember the last place the line may break;
        // on overflow break there, or before the character that overflowed when the line has
        // no such place (a word wider than the line).
        std::string line;
        Break last;
        char32_t prev = 0;
        for (size_t i = 0; i < para.size();) {
            const size_t from = i;
            const char32_t cp = NextCodepoint(para, i);
            const std::string_view ch = para.substr(from, i - from);
            std::string candidate = line + std::string(ch);
            if (!line.empty() && maxWidth > 0 && width(candidate) > maxWidth) {
                if (cp == ' ') {
                    lines.push_back(line);
                    line.clear();
                    last = {};
                    prev = 0;
                    continue;
                }
                if (prev != ' ' && MayBreakBetween(prev, cp)) {
                    lines.push_back(line);
                    line = std::string(ch);
                } else if (last.at > 0) {
                    lines.push_back(line.substr(0, last.at));
                    line = line.substr(last.at + last.skip) + std::string(ch);
                } else {
                    lines.push_back(line);
                    line = std::string(ch);
                }
                last = LastBreak(line);
            } else {
                if (cp == ' ')
                    last = {line.size(), 1};
                else if (prev != 0 && prev != ' ' && MayBreakBetween(prev, cp))
                    last = {line.size(), 0};
                line = std::move(candidate);
            }
            prev = cp;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace gd
