#pragma once
// The host loop that stands for the engine's player: owns the Engine, runs frames until the game
// quits, a frame or time limit is reached or a stop signal arrives, then sends the quit callbacks.
// Tests use the same host on the virtual clock and drive it frame by frame.
#include <functional>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace gd {

struct HostLimits {
    long long frames = -1;  // stop after this many frames (-1: no limit)
    double seconds = -1;    // stop once this much unscaled time has passed (-1: no limit)
};

class Host {
  public:
    explicit Host(bool virtualClock);
    ~Host();

    Engine& engine() { return *engine_; }

    void Step();
    void RunFrames(int n);
    // Runs frames until `seconds` of unscaled time have passed (at least one frame).
    void Advance(double seconds);
    // Runs frames until `done` holds (checked before each frame), within `seconds` of unscaled
    // time; false when the time ran out first.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // Runs until a limit, Application::Quit or a stop signal; then sends the quit callbacks.
    // Returns the number of frames run.
    long long Run(const HostLimits& limits);
    // In the browser: hands the loop to the page's animation frames and returns at once; each
    // animation frame runs one step when a frame is due (the target frame rate), so a 60 or
    // 120 Hz screen still gets 30 frames a second. `onEnd` runs after the quit callbacks when a
    // limit or Application::Quit ends the loop. Only in the web build.
    void RunInBrowser(const HostLimits& limits, std::function<void(long long frames)> onEnd);
    // Sends OnApplicationQuit to every behaviour, once.
    void Quit();

    // Pointer input in window pixels, delivered to the next frame's event routing.
    void PointerDown(Vector2 p, int finger = 0);
    void PointerMove(Vector2 p, int finger = 0);
    void PointerUp(Vector2 p, int finger = 0);

    // Safe from a signal handler: the loop stops after the current frame.
    static void RequestStop();
    static bool StopRequested();
    static void ClearStop();

  private:
    std::unique_ptr<Engine> engine_;
    bool quitSent_ = false;
};

}  // namespace gd
