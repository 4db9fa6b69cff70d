/*
 * Runs completion callbacks once each, whether they are added before or after the operation ends.
 */
#include "platform/engine/AsyncOperation.h"

#include "platform/engine/Engine.h"

namespace gd {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (done_)
        callback();
    else
        callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done_) return;
    // Set before the callbacks run, so one added from inside a callback runs at once and a nested
    // Complete does nothing.
    done_ = true;
    progress_ = 1;
    auto callbacks = std::move(callbacks_);
    for (auto& c : callbacks) Engine::Guard("an operation's completion callback", c);
}

}  // namespace gd
