#pragma once
// Sound effects: a pool of sources per clip name, reused once idle and never destroyed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/assets/Reference.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace LW {

class AudioComponent;

class SoundPlayer : public Reference {
  public:
    float SoundVolume = 1;
    // Sound is switched off while set.
    bool SoundStoped = false;
    AudioComponent* Audio = nullptr;
    // Clip name -> its sources, in creation order.
    std::map<std::string, std::vector<gd::Ref<gd::AudioSource>>> SoundDict;

    void OnLoad(AudioComponent* m_Audio);
    void SetVolume(float m_Volume);
    void StopAllSound();
    // Switches sound on again; nothing is replayed.
    void PlaySound();
    void PlaySound(const std::string& m_SoundName, bool m_IsLoop);
    void PlaySound(const std::string& m_SoundName, bool m_IsLoop, float m_MinDistance,
                   float m_MaxDistance, int32_t m_SpatialBlend);
    void DelayPlaySound(const std::string& m_SoundName, float delayplayTime);
    gd::Routine DelayPlay(std::string m_SoundName, float delayplayTime);
};

}  // namespace LW
