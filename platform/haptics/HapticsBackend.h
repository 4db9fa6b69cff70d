#pragma once
// What turns vibration into motion: one constant vibration at a time, replaced by the next.
// Values arrive final (global level and frequency shift applied, clamped to 0..1).
#include <string_view>

namespace gd {

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual std::string_view name() const = 0;
    virtual void Vibrate(float amplitude, float frequency, double seconds) = 0;
    virtual void Stop() = 0;
};

// A device without haptics: every call does nothing.
class NoHapticsBackend final : public HapticsBackend {
  public:
    std::string_view name() const override { return "none"; }
    void Vibrate(float, float, double) override {}
    void Stop() override {}
};

}  // namespace gd
