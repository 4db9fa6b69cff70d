#pragma once
// Haptics through SDL's haptic devices (gamepads, some laptops): a rumble at the asked strength.
// A rumble has no frequency, so the frequency is not rendered.
#include <memory>
#include <string>

#include "platform/haptics/HapticsBackend.h"

struct _SDL_Haptic;

namespace gd {

class SdlHapticsBackend final : public HapticsBackend {
  public:
    // The first haptic device that can rumble; null when there is none.
    static std::shared_ptr<SdlHapticsBackend> Open();
    ~SdlHapticsBackend() override;
    std::string_view name() const override { return "SDL haptic"; }
    const std::string& deviceName() const { return deviceName_; }

    void Vibrate(float amplitude, float frequency, double seconds) override;
    void Stop() override;

  private:
    SdlHapticsBackend() = default;
    _SDL_Haptic* haptic_ = nullptr;
    std::string deviceName_;
};

}  // namespace gd
