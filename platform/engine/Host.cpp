/*
 * Drives the engine frame by frame, either in a blocking loop (Run, Advance, RunUntil) or from the
 * browser's animation frames. Native frames and browser frames alike go through Step, and both
 * loops test quit, stop and limits before a step, then finish with Quit. Pointer calls only queue
 * events in Input for a later frame.
 */
#include "platform/engine/Host.h"

#include <atomic>

#include "platform/engine/Input.h"

namespace gd {
namespace {
// One flag for the whole process, shared by all hosts. Run does not reset it, so after a stop
// request a new Run executes no frames until ClearStop is called.
std::atomic<bool> stopRequested{false};
}

Host::Host(bool virtualClock)
    : engine_(std::make_unique<Engine>(virtualClock ? std::unique_ptr<Clock>(new VirtualClock)
                                                    : std::unique_ptr<Clock>(new RealClock))) {}

Host::~Host() = default;

void Host::Step() {
    engine_->Frame();
}

void Host::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

void Host::Advance(double seconds) {
    // The small tolerance absorbs rounding. Ten frames of 0.1 s add up to 0.9999999999999999,
    // which without it would count as less than 1 and cost an eleventh frame.
    const double end = engine_->unscaledTime() + seconds - 1e-9;
    do {
        Step();
    } while (engine_->unscaledTime() < end);
}

bool Host::RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine_->unscaledTime() + seconds;
    // The condition is tested before the time, so one that became true in the last frame still
    // returns true even if that frame passed the end.
    while (!done()) {
        if (engine_->unscaledTime() > end) return false;
        Step();
    }
    return true;
}

long long Host::Run(const HostLimits& limits) {
    long long frames = 0;
    const double start = engine_->unscaledTime();
    while (!engine_->quitRequested() && !StopRequested()) {
        // Tested before the step: a limit of 3 runs with frames at 0, 1 and 2 and breaks at 3, and
        // a limit of 0 runs nothing.
        if (limits.frames >= 0 && frames >= limits.frames) break;
        if (limits.seconds >= 0 && engine_->unscaledTime() - start >= limits.seconds - 1e-9) break;
        Step();
        ++frames;
    }
    Quit();
    return frames;
}

void Host::Quit() {
    if (quitSent_) return;
    // Set before the callbacks run, so a Quit called from within one of them returns at once.
    quitSent_ = true;
    engine_->SendApplicationQuit();
}

void Host::PointerDown(Vector2 p, int finger) {
    Input::Push({PointerPhase::Down, p, finger});
}
void Host::PointerMove(Vector2 p, int finger) {
    Input::Push({PointerPhase::Move, p, finger});
}
void Host::PointerUp(Vector2 p, int finger) {
    Input::Push({PointerPhase::Up, p, finger});
}

void Host::RequestStop() {
    stopRequested.store(true);
}
bool Host::StopRequested() {
    return stopRequested.load();
}
void Host::ClearStop() {
    stopRequested.store(false);
}

}  // namespace gd

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace gd {
namespace {
// Lives on the heap because RunInBrowser returns while the loop goes on; BrowserFrame deletes it
// at the end. The host is a plain pointer and must outlive the loop.
struct BrowserLoop {
    Host* host;
    HostLimits limits;
    std::function<void(long long)> onEnd;
    long long frames = 0;
    double start = 0;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    Engine& engine = loop->host->engine();
    const bool limitReached = (loop->limits.frames >= 0 && loop->frames >= loop->limits.frames) ||
                              (loop->limits.seconds >= 0 &&
                               engine.unscaledTime() - loop->start >= loop->limits.seconds - 1e-9);
    if (engine.quitRequested() || Host::StopRequested() || limitReached) {
        // The loop is cancelled first, so no later animation frame is handed the deleted pointer.
        // onEnd needs the frame count, so the delete comes last.
        emscripten_cancel_main_loop();
        loop->host->Quit();
        if (loop->onEnd) loop->onEnd(loop->frames);
        delete loop;
        return;
    }
    // Animation frames come at the screen's rate; a frame runs once its period is over. A few
    // milliseconds early counts, or a 60 Hz screen would run every third animation frame.
    if (engine.clock().Now() + 0.004 < engine.nextFrameDue()) return;
    // At 30 frames a second a frame is due 33.3 ms after the last. An animation frame at 16.7 ms
    // returns above, since 20.7 < 33.3; one at 33.0 ms gets here, since 37.0 is past it.
    loop->host->Step();
    ++loop->frames;
}
}  // namespace

void Host::RunInBrowser(const HostLimits& limits, std::function<void(long long)> onEnd) {
    auto* loop = new BrowserLoop{this, limits, std::move(onEnd)};
    loop->start = engine_->unscaledTime();
    // 0 frames a second: requestAnimationFrame. Not simulating an endless loop: main returns
    // and the objects it keeps alive (held by the caller) stay, since the runtime never exits.
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 0);
}

}  // namespace gd
#endif
