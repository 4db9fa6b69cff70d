#pragma once
// A real-time clock for tests of pacing: time moves only when a wait ends, exactly on time, and
// the waits are counted.
#include "platform/engine/Clock.h"

namespace gdtest {

class CountingClock : public gd::Clock {
  public:
    double Now() override { return now; }
    void WaitUntil(double t) override {
        ++waits;
        if (t > now) now = t;
    }
    bool IsVirtual() const override { return false; }
    double now = 0;
    int waits = 0;
};

}  // namespace gdtest
