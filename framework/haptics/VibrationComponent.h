#pragma once
// The game's front to the haptics service: the global on/off switch and short patterns. The
// switch is not saved; every run starts with haptics on, the service's own default.
#include <optional>

#include "framework/core/BaseComponent.h"
#include "platform/haptics/HapticPreset.h"

namespace LW {

class VibrationComponent : public BaseComponent {
  public:
    ~VibrationComponent() override;
    void InIt() override;
    void End() override;

    void SetHapticsActive(bool IsActive);
    // With a duration: a constant pattern that long; without: one short emphasis pulse.
    // Amplitude and frequency are 0..1.
    void Play(float amplitude, float frequency, std::optional<float> duration = std::nullopt);
    void Play(gd::HapticPresetType presetType);
    // The service's playback-stopped notice; nothing to do.
    void OnHapticsStopped();

    // Write-only: global amplitude factor and frequency shift of everything played.
    void clipLevel(float value);
    void clipFrequencyShift(float value);

  private:
    int stoppedListener_ = 0;
};

}  // namespace LW
