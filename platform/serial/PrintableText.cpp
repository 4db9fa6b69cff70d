/*
 * Walks a byte string from front to back, copying each character that SequenceLength accepts and
 * turning each other byte or control character into a hex escape.
 */
#include "platform/serial/PrintableText.h"

#include <cstdint>

namespace gd {
namespace {
// The length of the valid UTF-8 sequence at the start of `s`, or 0 (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
std::size_t SequenceLength(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = b(0);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // bounds of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        // E0 9F BF would spell U+07FF in three bytes, and ED A0 80 would be the surrogate U+D800.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Checked before b(1), which would read past the end of a cut-off sequence.
    if (s.size() < n) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}
}  // namespace

std::string PrintableText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = SequenceLength(bytes.substr(i));
        const auto c = static_cast<std::uint8_t>(bytes[i]);
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            // Only one byte is skipped, so text after a broken lead survives: C3 41 becomes \xC3A.
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace gd
