#pragma once
// Audio output through SDL_mixer: one voice is one mixer channel, and channels are added as
// sources ask for them. Mix_Playing counts a paused channel as playing; IsPlaying does not.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace gd {

class MixerAudioBackend final : public AudioBackend {
  public:
    // Opens the audio device; null (and `error` set) when SDL or the device refuses.
    static std::shared_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;
    std::string_view name() const override { return "SDL_mixer"; }

    VoiceId AcquireVoice(std::string_view owner) override;
    void ReleaseVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
              const VoiceSettings& settings) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) override;

    int channelCount() const { return static_cast<int>(channels_.size()); }

  private:
    MixerAudioBackend() = default;
    struct Channel {
        bool used = false;
        std::shared_ptr<AudioClip> clip;  // keeps the chunk alive while the channel may play it
    };
    bool Valid(VoiceId voice) const;

    std::vector<Channel> channels_;
};

}  // namespace gd
