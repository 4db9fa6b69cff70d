/*
 * Decodes one UTF-8 character: the lead byte picks the length, each continuation byte adds six
 * bits, and the finished value is range-checked before it is returned.
 */
#include "platform/render/Utf8.h"

namespace gd {

char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 1;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        len = 4;
        cp = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        // Bytes 0xF8 to 0xFF also land here and get length 0, the mark for a byte that cannot
        // start a character.
        len = b0 < 0xF0 ? 3 : 0;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xC2) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0x80) {
        len = 0;
    }
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return b0 < 0x80 ? b0 : 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

}  // namespace gd
