#pragma once
// Start-up work that the launch screen's first frame does not need (the home screen's skeletons,
// the audio output): queued while the game starts, so that its first picture is not kept
// waiting on it, and run later, a piece a frame, behind the loading screen. Whoever needs the
// results before the queue is empty runs the rest at once (Finish); each piece also does what
// it stands for when first asked for, so nothing depends on the queue having run.
#include <functional>
#include <string>

namespace gd {

class StartupWork {
  public:
    // Queues `task` (main thread); `what` names it in the log line of an exception it throws.
    static void Defer(std::string what, std::function<void()> task);
    // Runs the oldest queued piece; false when none was queued.
    static bool RunNext();
    // Runs every piece still queued, in order (pieces queued meanwhile too).
    static void Finish();
    static int pending();
    // Pieces run since the queue was last empty (with pending(): how far it has come).
    static int done();
    // Drops what is queued without running it (a test's fresh start).
    static void Clear();
};

}  // namespace gd
