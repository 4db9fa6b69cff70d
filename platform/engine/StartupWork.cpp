#include "platform/engine/StartupWork.h"

#include <deque>
#include <exception>
#include <utility>

#include "platform/engine/Debug.h"

namespace gd {
namespace {
struct Piece {
    std::string what;
    std::function<void()> task;
};
struct Queue {
    std::deque<Piece> pieces;
    int done = 0;
};
Queue& TheQueue() {
    static Queue q;
    return q;
}
}  // namespace

void StartupWork::Defer(std::string what, std::function<void()> task) {
    if (!task) return;
    Queue& q = TheQueue();
    if (q.pieces.empty()) q.done = 0;
    q.pieces.push_back({std::move(what), std::move(task)});
}

bool StartupWork::RunNext() {
    Queue& q = TheQueue();
    if (q.pieces.empty()) return false;
    // Taken off first: a piece that queues more or finishes the queue sees the rest only.
    Piece piece = std::move(q.pieces.front());
    q.pieces.pop_front();
    ++q.done;
    // A piece that fails is logged and the queue goes on: what it stood for is done again on
    // first use.
    try {
        piece.task();
    } catch (const std::exception& e) {
        Debug::LogError("exception in start-up work (" + piece.what + "): " + e.what());
    } catch (...) {
        Debug::LogError("unknown exception in start-up work (" + piece.what + ")");
    }
    return true;
}

void StartupWork::Finish() {
    while (RunNext()) {
    }
}

int StartupWork::pending() {
    return static_cast<int>(TheQueue().pieces.size());
}

int StartupWork::done() {
    return TheQueue().done;
}

void StartupWork::Clear() {
    TheQueue().pieces.clear();
    TheQueue().done = 0;
}

}  // namespace gd
