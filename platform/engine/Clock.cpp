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

}  // namespace gd
