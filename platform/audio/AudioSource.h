#pragma once
// A sound emitter on a scene object: one clip with its settings, played on a voice of the audio
// backend that was current when the source first played. Play after Pause continues where the
// clip was paused; Play otherwise starts it from the beginning. isPlaying is false while paused.
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"

namespace gd {

class AudioSource : public Behaviour {
  public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void clip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }
    float minDistance() const { return settings_.minDistance; }
    void minDistance(float d) { settings_.minDistance = d; }
    float maxDistance() const { return settings_.maxDistance; }
    void maxDistance(float d) { settings_.maxDistance = d; }
    float spatialBlend() const { return settings_.spatialBlend; }
    void spatialBlend(float b) { settings_.spatialBlend = b; }
    bool loop() const { return settings_.loop; }
    void loop(bool l) { settings_.loop = l; }
    float pitch() const { return settings_.pitch; }
    void pitch(float p) { settings_.pitch = p; }
    float volume() const { return settings_.volume; }
    // Clamped to 0..1; applies at once to a playing clip.
    void volume(float v);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Release();

    std::shared_ptr<AudioClip> clip_;
    VoiceSettings settings_;
    std::shared_ptr<AudioBackend> backend_;
    VoiceId voice_ = kNoVoice;
    bool paused_ = false;
};

}  // namespace gd
