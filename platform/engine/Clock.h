#pragma once
// The one source of time. The window runs on RealClock; tests and headless runs on VirtualClock,
// which advances exactly one frame period per frame and does not sleep, except that it never
// runs past outside work that keeps real time (see Follow).
#include <algorithm>
#include <vector>

namespace gd {

// Work outside the game that runs on real time, such as a web transfer with a real peer: its
// answer and its time limit come when they come, whatever the game's clock says.
class RealTimeWork {
  public:
    virtual ~RealTimeWork() = default;
    // Something is under way.
    virtual bool UnderWay() = 0;
    // Blocks for at most `seconds` of real time; true as soon as something has ended that the
    // next frame delivers.
    virtual bool Wait(double seconds) = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the clock was created.
    virtual double Now() = 0;
    // Blocks (real) or jumps (virtual) until Now() >= t.
    virtual void WaitUntil(double t) = 0;
    virtual bool IsVirtual() const = 0;

    // A virtual clock does not outrun `work` while it is under way: a jump then lasts as long in
    // real time as it advances the clock, or until the work has ended. The real clock keeps
    // real time anyway. `work` is not owned and must outlive the clock (or be let go).
    void Follow(RealTimeWork* work) {
        if (work && std::find(followed_.begin(), followed_.end(), work) == followed_.end())
            followed_.push_back(work);
    }
    void LetGo(RealTimeWork* work) { std::erase(followed_, work); }

  protected:
    std::vector<RealTimeWork*> followed_;
};

class RealClock final : public Clock {
  public:
    RealClock();
    double Now() override;
    void WaitUntil(double t) override;
    bool IsVirtual() const override { return false; }

  private:
    long long startNs_;
};

class VirtualClock final : public Clock {
  public:
    double Now() override { return now_; }
    void WaitUntil(double t) override;
    bool IsVirtual() const override { return true; }

  private:
    double now_ = 0;
};

}  // namespace gd
