/*
 * Splits table text into numbered lines, finds the first invalid UTF-8 sequence and recognises
 * number cells. The functions keep no state and agree on what ends a line, so line numbers found
 * through NonEmptyLines and LineAt name the same line of a file.
 */
#include "CheckedTable.h"

namespace LW {

std::vector<TableText::Line> TableText::NonEmptyLines(const std::string& text) {
    std::vector<Line> lines;
    int number = 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(Line{number, text.substr(start, end - start)});
        if (end >= text.size()) break;
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        ++number;
        start = end + 1;
    }
    return lines;
}

// The offset is that of a sequence's lead byte, also when a later byte is wrong or the text ends
// too early.
std::optional<size_t> TableText::InvalidUtf8At(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return i;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) return i;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8 either.
        static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is rejected.
        if (code < kMinimum[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return i;
        i += extra + 1;
    }
    return std::nullopt;
}

bool TableText::IsWholeNumber(const std::string& cell) {
    size_t i = 0, end = cell.size();
    while (i < end && (cell[i] == ' ' || cell[i] == '\t')) ++i;
    while (end > i && (cell[end - 1] == ' ' || cell[end - 1] == '\t')) --end;
    if (i < end && (cell[i] == '-' || cell[i] == '+')) ++i;
    // A blank cell or a lone sign has no digits and is no number.
    if (i == end) return false;
    for (; i < end; ++i)
        if (cell[i] < '0' || cell[i] > '9') return false;
    return true;
}

int TableText::LineAt(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        // CR LF is counted once, at its LF.
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))
            ++line;
    }
    return line;
}

}  // namespace LW
