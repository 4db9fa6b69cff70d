#include "framework/haptics/VibrationComponent.h"

#include "platform/engine/Debug.h"
#include "platform/engine/StartupWork.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/haptics/Haptics.h"

namespace LW {

GD_REGISTER_TYPE(LW::VibrationComponent, LW::BaseComponent);

// A registry cleared without End (a new run in the same process) must not leave the service
// calling a freed component.
VibrationComponent::~VibrationComponent() {
    if (stoppedListener_) gd::Haptics::RemovePlaybackStopped(stoppedListener_);
}

void VibrationComponent::InIt() {
    BaseComponent::InIt();
    gd::Debug::Log("震动组件初始化");
    // Find the device behind the loading screen rather than at the first vibration, in the
    // middle of a fight, or before the launch screen's first frame, which does not need it.
    gd::StartupWork::Defer("haptic device", [] { gd::Haptics::backend(); });
    stoppedListener_ = gd::Haptics::AddPlaybackStopped([this] { OnHapticsStopped(); });
}

void VibrationComponent::End() {
    gd::Haptics::RemovePlaybackStopped(stoppedListener_);
    stoppedListener_ = 0;
    BaseComponent::End();
}

void VibrationComponent::SetHapticsActive(bool IsActive) {
    gd::Haptics::hapticsEnabled(IsActive);
}

void VibrationComponent::Play(float amplitude, float frequency, std::optional<float> duration) {
    if (duration)
        gd::Haptics::PlayConstant(amplitude, frequency, *duration);
    else
        gd::Haptics::PlayEmphasis(amplitude, frequency);
}

void VibrationComponent::Play(gd::HapticPresetType presetType) {
    gd::Haptics::PlayPreset(presetType);
}

void VibrationComponent::OnHapticsStopped() {}

void VibrationComponent::clipLevel(float value) {
    gd::Haptics::clipLevel(value);
}
void VibrationComponent::clipFrequencyShift(float value) {
    gd::Haptics::clipFrequencyShift(value);
}

}  // namespace LW
