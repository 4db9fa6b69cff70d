#pragma once
// Fixtures for tests on the headless host: a virtual clock, a captured log, and (for game-level
// tests) the framework's static state reset before and after each test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Host.h"

namespace gdtest {

// Runs frames of `host` until `done` holds, within `seconds` of unscaled game time; false when
// the time ran out first. `pause` of real time after each frame lets worker threads (the advert
// simulator, the network) move; a minute of real time stops a frame loop that would otherwise
// spin forever.
bool StepUntil(gd::Host& host, const std::function<bool()>& done, double seconds,
               std::chrono::microseconds pause = std::chrono::microseconds(0));

class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    // Runs frames until `seconds` of game time have passed.
    void Advance(double seconds) { host.Advance(seconds); }
    void Frames(int n) { host.RunFrames(n); }
    bool Until(const std::function<bool()>& done, double seconds,
               std::chrono::microseconds pause = std::chrono::microseconds(0)) {
        return StepUntil(host, done, seconds, pause);
    }
    bool Logged(const std::string& fragment) const { return log->Contains(fragment); }

    std::shared_ptr<gd::CaptureLogSink> log = std::make_shared<gd::CaptureLogSink>();
    gd::Host host{true};
};

// Resets the framework's process-wide state: registry, dispatcher, facade, routine host,
// counters and flags.
void ResetFramework();

class GameTest : public EngineTest {
  protected:
    GameTest() { ResetFramework(); }
    // Scene objects go before the components their OnDestroy may still reach.
    ~GameTest() override {
        host.engine().DestroyAll();
        ResetFramework();
    }
};

}  // namespace gdtest
