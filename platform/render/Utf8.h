#pragma once
// Reading UTF-8 text one character at a time, as the fonts and the line breaker do.
#include <cstddef>
#include <string_view>

namespace gd {

// Decodes the character at byte `i` of `s` (i < s.size()) and moves `i` past it. Malformed
// bytes, overlong forms, surrogates and values past U+10FFFF become U+FFFD, one byte at a time.
char32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace gd
