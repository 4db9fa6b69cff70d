#pragma once
// The background music: at most one current track, on its own child object of the player.
#include <cstdint>
#include <string>

#include "framework/assets/Reference.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"

namespace LW {

class AudioComponent;

class MusicPlayer : public Reference {
  public:
    float MusicVolume = 1;
    gd::Ref<gd::AudioSource> CurMusic;
    AudioComponent* Audio = nullptr;
    // Music is switched off while set.
    bool MusicStoped = false;

    void OnLoad(AudioComponent* m_Audio);
    void SetVolume(float _Volume);
    void StopMusic();
    void PauseMusic();
    // Switches music on again: resumes the paused track.
    void PlayMusic();
    void PlayMusic(const std::string& m_MusicName);
    void PlayMusic(const std::string& m_MusicName, bool m_IsLoop, float m_MinDistance,
                   float m_MaxDistance, int32_t m_SpatialBlend);

  private:
    bool CurMusicActive() const;
    // Counts track requests, so that a clip arriving after a later request is dropped.
    uint64_t request_ = 0;
};

}  // namespace LW
