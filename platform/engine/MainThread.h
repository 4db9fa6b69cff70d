#pragma once
// Work handed to the main thread by other threads (SDK callbacks, web requests). The frame
// loop runs it in step 2 of each frame, in the order it was posted.
#include <functional>

namespace gd {

class MainThread {
  public:
    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Main thread: runs everything posted so far; work posted meanwhile waits for the next call.
    static void Drain();
    static void Clear();
};

}  // namespace gd
