/*
 * Records in a suspended coroutine's promise what it waits for; nothing here resumes it. Each
 * awaitable stamps the wait through Begin, then adds its deadline, condition or child for the
 * scheduler to read.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Engine.h"

namespace gd {
namespace {
void Begin(Routine::Handle h, WaitKind kind) {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Engine::Current().waitStamp();
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves a single owner, so the coroutine frame is not destroyed
        // twice.
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    Begin(parent, WaitKind::Condition);
    // co_await has already released this handle from its Routine, whose destructor therefore
    // leaves the child alone.
    parent.promise().child = child;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Begin(h, WaitKind::NextFrame);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    Begin(h, WaitKind::EndOfFrame);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Begin(h, WaitKind::GameSeconds);
    // Stored as a point in time, not a duration: 2.5 seconds begun at time 10 end at 12.5.
    h.promise().until = Engine::Current().time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Begin(h, WaitKind::RealSeconds);
    // Asks the clock itself, so time scaling does not affect the wait.
    h.promise().until = Engine::Current().clock().Now() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    Begin(h, WaitKind::Condition);
    h.promise().condition = predicate;
}

void WaitForOperation::await_suspend(Routine::Handle h) const {
    Begin(h, WaitKind::Condition);
    // The lambda holds its own shared pointer, which keeps the operation alive while waiting. A
    // null operation counts as done, though the routine still suspends first.
    auto op = operation;
    h.promise().condition = [op] { return !op || op->isDone(); };
}

}  // namespace gd
