// The portable number text (used where the standard library lacks the floating-point
// from_chars and to_chars) must say and read exactly what the standard functions do.
#include "platform/serial/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace gd {
namespace {

// The reference answer: to_chars without a format gives the shortest text that reads back to the
// same float, in fixed or scientific form. 64 bytes are ample, since even "-1.17549435e-38" takes
// 15.
std::string StandardText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc());
    // to_chars writes no terminating zero, so the string must be cut at the returned end.
    return std::string(buf, end);
}

TEST(FloatText, ShortestTextMatchesToChars) {
    std::vector<float> values{0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              0.1f,
                              0.5f,
                              1.5f,
                              2.25f,
                              10.0f,
                              100.0f,
                              12.5f,
                              1234.5f,
                              1e6f,
                              1e7f,
                              1.5e7f,
                              1e10f,
                              123456789.0f,
                              3e-5f,
                              0.001f,
                              1e-4f,
                              1e-5f,
                              1.25e-3f,
                              16777216.0f,
                              16777217.0f,
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
    // Every power of ten's neighbourhood, where fixed and scientific trade places, and a spread
    // of random bit patterns.
    for (int e = -40; e <= 38; ++e) {
        // From 1e-40, a subnormal, to 1e38, still below the largest float, so neither the powers
        // nor their neighbours overflow.
        const float p = std::pow(10.0f, static_cast<float>(e));
        // One step away the digit count jumps: 1 has the neighbours 0.99999994 and 1.0000001.
        values.insert(values.end(), {p, std::nextafter(p, 0.0f),
                                     std::nextafter(p, std::numeric_limits<float>::infinity())});
    }
    // A fixed seed gives the same patterns on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t bits = random();
        float v;
        // Copying the bits, instead of drawing a value from a range, spreads the samples over all
        // exponents, subnormals included.
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    // ASSERT stops at the first mismatch; one fault could otherwise report thousands of values.
    for (float v : values) ASSERT_EQ(ShortestTextPortable(v), StandardText(v)) << "bits of " << v;
    // NaN is compared with a fixed text because the standard library's spelling may vary with its
    // sign and payload.
    EXPECT_EQ(ShortestTextPortable(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(FloatText, ParseFloatMatchesFromChars) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"0", true, 0.0f},     {"1.5", true, 1.5f},     {"-2.25", true, -2.25f},
        {".5", true, 0.5f},    {"5.", true, 5.0f},      {"1e3", true, 1000.0f},
        {"1E-2", true, 0.01f}, {"inf", true, INFINITY}, {"-inf", true, -INFINITY},
        {"", false, 0},        {" 1", false, 0},        {"1 ", false, 0},
        {"+1", false, 0},      {"0x10", false, 0},      {"1e", false, 0},
        {"abc", false, 0},     {"1.5f", false, 0},      {"1e999", false, 0},
        {"-", false, 0},       {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        // 42 is the value of no case, so a refused text that still wrote its result would show.
        float portable = 42.0f, standard = 42.0f;
        const std::string_view text(c.text);
        const bool ok = ParseFloatPortable(text, portable);
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), standard);
        // from_chars succeeds on a valid beginning: for "1.5f" it reads 1.5 and stops at the "f".
        // Only a text used up to its end counts as a number, which also refuses "1e", "0x10" and
        // "1 ".
        const bool standardOk = ec == std::errc() && end == text.data() + text.size();
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(standardOk, c.ok) << "std::from_chars on \"" << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(portable, c.value) << c.text;
            // ParseFloat may overwrite `standard` here, as `standardOk` has already been worked
            // out.
            EXPECT_EQ(ParseFloat(text, standard), true);
        } else {
            EXPECT_EQ(portable, 42.0f) << "left untouched on \"" << c.text << '"';
        }
    }
    // Every shortest text reads back to its float.
    for (float v : {0.1f, 3.4028235e38f, 1.17549435e-38f, 123456.79f, -7.5e-7f}) {
        float back = 0;
        ASSERT_TRUE(ParseFloatPortable(ShortestTextPortable(v), back)) << v;
        EXPECT_EQ(back, v);
    }
}

}  // namespace
}  // namespace gd
