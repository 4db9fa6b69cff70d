#pragma once
// Music and sound effects by name: owns the music player and the sound player, each on its own
// scene object that survives scene switches. Switches are not saved: every run starts on.
#include "framework/audio/MusicPlayer.h"
#include "framework/audio/SoundPlayer.h"
#include "framework/core/BaseComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace LW {

class AudioComponent : public BaseComponent {
  public:
    gd::Ref<LW::MusicPlayer> MPlayer;
    gd::Ref<LW::SoundPlayer> SPlayer;
    // Master factor of both players' volumes.
    float AudioVolume = 1;
    gd::Ref<gd::GameObject> MusicPlayer;
    gd::Ref<gd::GameObject> SoundPlayer;

    void InIt() override;
    void MusicSwitch(bool IsOn);
    void SoundSwitch(bool IsOn);
    void AudioSwitch(bool IsOn);
};

}  // namespace LW
