#pragma once
// Haptics for tests: remembers every vibration that reached the device, with its time.
#include <vector>

#include "platform/haptics/HapticsBackend.h"

namespace gd {

struct HapticEvent {
    double time;  // unscaled seconds of the engine clock
    float amplitude;
    float frequency;
    double seconds;
};

class RecordingHapticsBackend final : public HapticsBackend {
  public:
    std::string_view name() const override { return "recording"; }
    void Vibrate(float amplitude, float frequency, double seconds) override;
    void Stop() override { ++stops_; }

    const std::vector<HapticEvent>& events() const { return events_; }
    int stops() const { return stops_; }

  private:
    std::vector<HapticEvent> events_;
    int stops_ = 0;
};

}  // namespace gd
