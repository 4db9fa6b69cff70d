#include "platform/serial/FloatText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace gd {

bool ParseFloatPortable(std::string_view text, float& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.front() == '+')
        return false;
    // strtof also reads hexadecimal, which from_chars's general format does not.
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    const std::string copy(text);  // strtof needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    value = v;
    return true;
}

std::string ShortestTextPortable(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    // The fewest significant digits that read back to the same float (at most 9 for a float).
    char buf[64];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(std::fabs(value)));
    // buf is "d.ddde[+-]xx": split into the digits and the power of ten of the first one.
    const std::string s(buf);
    const size_t e = s.find('e');
    std::string mantissa;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') mantissa += s[i];
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int exponent = std::atoi(s.c_str() + e + 1);
    const int n = static_cast<int>(mantissa.size());

    std::string scientific = mantissa.substr(0, 1);
    if (n > 1) scientific += "." + mantissa.substr(1);
    const int absExp = exponent < 0 ? -exponent : exponent;
    scientific += exponent < 0 ? "e-" : "e+";
    if (absExp < 10) scientific += '0';
    scientific += std::to_string(absExp);

    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number is written with all of its digits, as the standard's fixed notation
        // does (123456792, not 123456790): the same length, so the choice below holds.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = buf;
    } else if (exponent >= 0)
        fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<size_t>(exponent + 1));
    else
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
bool ParseFloat(std::string_view text, float& value) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

std::string ShortestText(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : ShortestTextPortable(value);
}
#else
bool ParseFloat(std::string_view text, float& value) {
    return ParseFloatPortable(text, value);
}

std::string ShortestText(float value) {
    return ShortestTextPortable(value);
}
#endif

}  // namespace gd
