#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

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

}  // namespace
}  // namespace gdtest
