// Host::RunUntil: the loop that tests, tools and benchmarks use to wait for the game.
#include <gtest/gtest.h>

#include "platform/engine/Host.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class RunUntil : public EngineTest {
  protected:
    long long frames() { return host.engine().frameCount(); }
};

TEST_F(RunUntil, StopsAtTheFirstCheckThatHoldsOrWhenTheTimeRunsOut) {
    // Already true: not a frame is run.
    EXPECT_TRUE(host.RunUntil([] { return true; }, 1));
    EXPECT_EQ(frames(), 0);

    // True after five frames: exactly five are run.
    const long long start = frames();
    EXPECT_TRUE(host.RunUntil([&] { return frames() - start >= 5; }, 1));
    EXPECT_EQ(frames() - start, 5);

    // Never true: a second of the virtual clock, 30 frames (31 when rounding leaves the 30th a
    // hair short of the limit).
    const long long before = frames();
    EXPECT_FALSE(host.RunUntil([] { return false; }, 1));
    EXPECT_GE(frames() - before, 30);
    EXPECT_LE(frames() - before, 31);
}

}  // namespace
}  // namespace gdtest
