#pragma once
// Where audio sources play. A backend hands out voices (one per source; on SDL_mixer one voice is
// one mixer channel) and plays clips on them. "Playing" always means audible now: a paused voice
// or one whose clip has run out is not playing.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace gd {

using VoiceId = int;
constexpr VoiceId kNoVoice = -1;

struct VoiceSettings {
    bool loop = false;
    float volume = 1;        // 0..1
    float pitch = 1;         // kept for the record; SDL_mixer cannot resample per channel
    float spatialBlend = 0;  // 0 = not positional (the only setting the game uses)
    float minDistance = 1;
    float maxDistance = 500;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    // `owner` names the source in recordings.
    virtual VoiceId AcquireVoice(std::string_view owner) = 0;
    virtual void ReleaseVoice(VoiceId voice) = 0;

    // Starts `clip` from its beginning on the voice, replacing whatever it played.
    virtual void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
                      const VoiceSettings& settings) = 0;
    // Pause keeps the position; Resume continues from it. Both do nothing on an idle voice.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) = 0;
};

// The backend of this process. Chosen once at start (OpenDefault), or set by tests (Use).
class AudioDevice {
  public:
    // Opens the default backend unless one is set: silent on the virtual clock, with
    // SDL_AUDIODRIVER=dummy, or when no device can be opened; SDL_mixer otherwise.
    static AudioBackend& OpenDefault();
    // The current backend, opening the default one if none is set.
    static std::shared_ptr<AudioBackend> Current();
    static void Use(std::shared_ptr<AudioBackend> backend);
    // Drops the current backend (its voices stay valid for the sources still holding it).
    static void Close();
};

}  // namespace gd
