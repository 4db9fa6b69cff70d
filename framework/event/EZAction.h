#pragma once
// Type-erased handlers of the event bus, one wrapper per argument form.
#include <functional>

namespace LW {

class IActionRun {
  public:
    virtual ~IActionRun() = default;
};

template <class... Args>
class EZAction : public IActionRun {
  public:
    explicit EZAction(std::function<void(Args...)> action) : action_(std::move(action)) {}
    void Run(Args... args) const { action_(args...); }

  private:
    std::function<void(Args...)> action_;
};

}  // namespace LW
