#include "platform/engine/Clock.h"

#include <chrono>
#include <thread>

namespace gd {
namespace {
long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
double SteadySeconds() {
    return static_cast<double>(SteadyNs()) * 1e-9;
}
}  // namespace

RealClock::RealClock() : startNs_(SteadyNs()) {}

double RealClock::Now() {
    return static_cast<double>(SteadyNs() - startNs_) * 1e-9;
}

void RealClock::WaitUntil(double t) {
#ifdef __EMSCRIPTEN__
    // The browser paces: the page's animation frames call the host (Host::RunInBrowser), and a
    // wait here would only spin the page's one thread.
    (void)t;
    return;
#endif
    const double wait = t - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void VirtualClock::WaitUntil(double t) {
    if (t <= now_) return;
    // Without outside work the jump is instant. With some under way, the game may not see more
    // time pass than its peer does: a server that answers in 50 ms answers within two frames,
    // and a time limit of 10 s is 10 s of game time, as in a window.
    const double end = SteadySeconds() + (t - now_);
    for (;;) {
        RealTimeWork* busy = nullptr;
        for (RealTimeWork* w : followed_)
            if (w->UnderWay()) {
                busy = w;
                break;
            }
        const double left = end - SteadySeconds();
        if (!busy || left <= 0 || busy->Wait(left)) break;
    }
    now_ = t;
}

}  // namespace gd
