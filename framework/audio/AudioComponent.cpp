#include "framework/audio/AudioComponent.h"

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StartupWork.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::AudioComponent, LW::BaseComponent);

void AudioComponent::InIt() {
    gd::Debug::Log("声音组件加载完成");
    // Open the output behind the loading screen rather than at the first sound, which would
    // stall that frame, or before the launch screen's first frame, which does not need it.
    gd::StartupWork::Defer("audio output", [] { gd::AudioDevice::OpenDefault(); });
    auto* music = gd::GameObject::Create("MusicPlayer");
    MusicPlayer = music;
    MPlayer = music->AddComponent<LW::MusicPlayer>();
    MPlayer->OnLoad(this);
    auto* sound = gd::GameObject::Create("SoundPlayer");
    SoundPlayer = sound;
    SPlayer = sound->AddComponent<LW::SoundPlayer>();
    SPlayer->OnLoad(this);
}

void AudioComponent::MusicSwitch(bool IsOn) {
    if (!MPlayer) return;
    if (IsOn)
        MPlayer->PlayMusic();
    else
        MPlayer->PauseMusic();
}

void AudioComponent::SoundSwitch(bool IsOn) {
    if (!SPlayer) return;
    if (IsOn)
        SPlayer->PlaySound();
    else
        SPlayer->StopAllSound();
}

void AudioComponent::AudioSwitch(bool IsOn) {
    MusicSwitch(IsOn);
    SoundSwitch(IsOn);
}

}  // namespace LW
