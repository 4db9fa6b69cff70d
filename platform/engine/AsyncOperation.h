#pragma once
// An operation that completes in a later frame (asset load, scene load, web request).
#include <functional>
#include <vector>

namespace gd {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    void SetProgress(float p) { progress_ = p; }

    // The callback runs on the main thread when the operation completes, or at once if it has.
    void OnCompleted(std::function<void()> callback);
    // Marks the operation done and runs the completion callbacks in the order they were added.
    void Complete();

  private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace gd
