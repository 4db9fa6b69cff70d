#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "support/CountingClock.h"

namespace gdtest {
namespace {

// A real-time clock that always wakes 4 ms late, as a loaded machine does.
class LateClock : public gd::Clock {
  public:
    double Now() override { return now; }
    void WaitUntil(double t) override {
        if (t > now) now = t + 0.004;
    }
    bool IsVirtual() const override { return false; }
    double now = 0;
};

// Oversleeping in one frame is made up in the next instead of adding up: thirty frames still
// take one second, not 30 x (1/30 + 4 ms).
TEST(Pacing, LateWakeUpsDoNotAddUp) {
    auto owned = std::make_unique<LateClock>();
    LateClock* clock = owned.get();
    gd::Engine engine(std::move(owned));
    for (int i = 0; i < 30; ++i) engine.Frame();
    EXPECT_NEAR(clock->now, 1.004, 1e-6);
    EXPECT_NEAR(engine.unscaledTime(), 1.004, 1e-6);
}

// Start-up frames that have nothing to show run back to back: a frame that skips its wait
// does not wait, and the frames after it are paced from when it ended, not made up for.
TEST(Pacing, AFrameThatSkipsItsWaitRunsOnAndTheNextArePacedFromThere) {
    auto owned = std::make_unique<gdtest::CountingClock>();
    gdtest::CountingClock* clock = owned.get();
    gd::Engine engine(std::move(owned));
    for (int i = 0; i < 3; ++i) {
        engine.SkipWait();
        engine.Frame();
    }
    EXPECT_EQ(clock->waits, 0);
    EXPECT_EQ(clock->now, 0);
    EXPECT_EQ(engine.frameCount(), 3);
    clock->now = 0.010;  // the next frame's work takes 10 ms of its period
    for (int i = 0; i < 3; ++i) engine.Frame();
    EXPECT_EQ(clock->waits, 3);
    EXPECT_NEAR(clock->now, 3.0 / 30, 1e-9);
}

// The virtual clock still advances a whole period: headless runs stay deterministic.
TEST(Pacing, OnTheVirtualClockASkippedWaitStillTakesAPeriod) {
    gd::Engine engine(std::make_unique<gd::VirtualClock>());
    engine.SkipWait();
    engine.Frame();
    engine.Frame();
    EXPECT_NEAR(engine.unscaledTime(), 2.0 / 30, 1e-9);
}

}  // namespace
}  // namespace gdtest
