// Keyed values between and around keys, for each kind of curve.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/skeleton/Animation.h"

namespace {

using gd::Curve;

// The segment is 2 s long and rises by 20, so a quarter of the way is 1 + 0.5 = 1.5 s and a linear
// curve gives 10 + 5 = 15 there.
struct CurveCase {
    const char* name;
    Curve curve;
    float time;  // keys at 1 s (value 10) and 3 s (value 30)
    float expected;
};

class CurveAtKnownPoints : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveAtKnownPoints, SamplesTheSegment) {
    const CurveCase& c = GetParam();
    // A key's curve shapes the stretch from that key to the next. The case's curve therefore sits
    // on the first key, and the last key's curve has no stretch to shape.
    const std::vector<gd::FloatKey> keys = {{1, 10, c.curve}, {3, 30, Curve::Linear()}};
    auto v = gd::Animation::Sample(keys, c.time);
    ASSERT_TRUE(v);
    // A tolerance of 1e-3 on a rise of 20 is 5e-5 of the eased fraction, which is why five
    // decimals are enough in the expected values.
    EXPECT_NEAR(*v, c.expected, 1e-3) << c.name;
}

// Bezier expectations are 10 + 20 times the eased fraction: 0.31536 gives 16.3072. The symmetric
// ease reaches exactly one half at the middle, hence 20.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveAtKnownPoints,
    ::testing::Values(
        CurveCase{"before the first key holds it", Curve::Linear(), 0, 10},
        CurveCase{"after the last key holds it", Curve::Linear(), 7, 30},
        CurveCase{"linear at a quarter", Curve::Linear(), 1.5f, 15},
        CurveCase{"linear at the middle", Curve::Linear(), 2, 20},
        CurveCase{"stepped holds until the next key", Curve::Stepped(), 2.99f, 10},
        CurveCase{"stepped takes the next key at its time", Curve::Stepped(), 3, 30},
        CurveCase{"straight bezier is linear", Curve::Bezier(1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f),
                  1.5f, 15},
        CurveCase{"symmetric ease at the middle", Curve::Bezier(0.42f, 0, 0.58f, 1), 2, 20},
        CurveCase{"symmetric ease at a quarter", Curve::Bezier(0.42f, 0, 0.58f, 1), 1.5f,
                  10 + 20 * 0.12916f},
        CurveCase{"ease-in at the middle", Curve::Bezier(0.42f, 0, 1, 1), 2, 10 + 20 * 0.31536f},
        CurveCase{"ease-out overshooting control at the middle", Curve::Bezier(0, 0.5f, 0.5f, 1), 2,
                  10 + 20 * 0.84002f}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so "linear at a quarter" becomes
        // "linear_at_a_quarter". Names must still differ after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(CurveShape, BezierIsMonotonicForMonotonicControls) {
    // These controls make time almost stall mid-curve. At the halfway parameter time advances at
    // 0.15 and the value at 1.35, so the value climbs nine times as fast as time, which is a hard
    // spot for solving the curve.
    const Curve c = Curve::Bezier(0.9f, 0.1f, 0.1f, 0.9f);
    float previous = 0;
    for (int i = 0; i <= 100; ++i) {
        const float v = c.Apply(i / 100.0f);
        // The small allowance lets rounding through without hiding a real step backwards.
        EXPECT_GE(v + 1e-5f, previous) << "at " << i;
        previous = v;
    }
    EXPECT_FLOAT_EQ(c.Apply(0), 0);
    EXPECT_FLOAT_EQ(c.Apply(1), 1);
}

TEST(CurveShape, ColoursAndPairsInterpolatePerChannel) {
    const std::vector<gd::ColorKey> colours = {{0, {1, 0, 0, 1}, Curve::Linear()},
                                               {2, {0, 1, 0, 0}, Curve::Linear()}};
    // At 0.5 s of 2 s a quarter has passed: red falls from 1 to 0.75, green rises to 0.25 and
    // alpha falls to 0.75.
    auto c = gd::Animation::Sample(colours, 0.5f);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->r, 0.75f, 1e-5);
    EXPECT_NEAR(c->g, 0.25f, 1e-5);
    EXPECT_NEAR(c->a, 0.75f, 1e-5);
    const std::vector<gd::Vector2Key> moves = {{0, {0, 10}, Curve::Stepped()},
                                               {1, {4, 20}, Curve::Linear()}};
    // Stepped holds both parts of the pair; a linear curve would give (2, 15) here.
    EXPECT_EQ(*gd::Animation::Sample(moves, 0.5f), gd::Vector2(0, 10));
    // No keys gives no value at all, rather than a zero that could be mistaken for a keyed one.
    EXPECT_FALSE(gd::Animation::Sample(std::vector<gd::FloatKey>{}, 1));
}

}  // namespace
