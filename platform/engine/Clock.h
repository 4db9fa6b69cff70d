#pragma once
// The one source of time. The window runs on RealClock; tests and headless runs on VirtualClock,
// which advances exactly one frame period per frame and never sleeps.
namespace gd {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the clock was created.
    virtual double Now() = 0;
    // Blocks (real) or jumps (virtual) until Now() >= t.
    virtual void WaitUntil(double t) = 0;
    virtual bool IsVirtual() const = 0;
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
    void WaitUntil(double t) override {
        if (t > now_) now_ = t;
    }
    bool IsVirtual() const override { return true; }

  private:
    double now_ = 0;
};

}  // namespace gd
