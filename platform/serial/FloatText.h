#pragma once
// Floating-point numbers to and from text, with the meaning of std::from_chars and
// std::to_chars (plain format, shortest text that reads back to the same float). Standard
// libraries that lack the floating-point overloads (emscripten's libc++) get the portable
// versions below, which follow the same rules; where the standard ones exist they are used.
#include <string>
#include <string_view>

namespace gd {

// The whole text as a float: decimal with an optional '-', exponent, "inf" or "nan"; no
// leading space, '+' or hexadecimal. False (value untouched) when it is not one, or is out of
// the float's range.
bool ParseFloat(std::string_view text, float& value);
// The shortest text that ParseFloat reads back as `value`: fixed notation unless scientific is
// shorter ("0.1", "100", "1e+10", "-inf", "nan").
std::string ShortestText(float value);

// The portable versions, whichever the library has; exposed so that tests can hold them
// against the standard ones.
bool ParseFloatPortable(std::string_view text, float& value);
std::string ShortestTextPortable(float value);

}  // namespace gd
