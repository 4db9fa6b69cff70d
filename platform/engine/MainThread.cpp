/*
 * Collects callbacks from other threads in a locked queue and runs them in batches on the thread
 * that calls Drain.
 */
#include "platform/engine/MainThread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace gd {
namespace {
std::mutex mutex;
std::vector<std::function<void()>> queue;
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Swapping under the lock lets the work run without it. A callback that calls Post would
        // otherwise lock the same mutex twice.
        batch.swap(queue);
    }
    for (auto& work : batch) {
        // Caught per callback, so one failure does not drop the rest of the batch. Only types
        // derived from std::exception are caught.
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("exception in a main-thread callback: ") + e.what());
        }
    }
}

void MainThread::Clear() {
    std::lock_guard lock(mutex);
    queue.clear();
}

}  // namespace gd
