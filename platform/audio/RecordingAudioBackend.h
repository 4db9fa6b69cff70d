#pragma once
// A backend without output that keeps time like a real one: a voice plays for its clip's length
// (from the WAV), forever when looping, and holds still while paused. It can keep a history of
// what was played when, which is what tests read.
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace gd {

enum class AudioEventKind { Play, Pause, Resume, Stop };

struct AudioEvent {
    AudioEventKind kind;
    double time;  // unscaled seconds of the engine clock
    long long frame;
    std::string source;  // the owning source's object name
    std::string clip;
    bool loop = false;
    float volume = 1;
};

class RecordingAudioBackend : public AudioBackend {
  public:
    explicit RecordingAudioBackend(bool keepHistory = true) : keepHistory_(keepHistory) {}
    std::string_view name() const override { return keepHistory_ ? "recording" : "null"; }

    VoiceId AcquireVoice(std::string_view owner) override;
    void ReleaseVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
              const VoiceSettings& settings) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    // The Play events, optionally of one clip only.
    std::vector<AudioEvent> Plays(std::string_view clip = {}) const;
    // Names of the clips audible now, one entry per playing voice.
    std::vector<std::string> PlayingClips();
    int voiceCount() const;
    void ClearHistory() { events_.clear(); }

  private:
    struct Voice {
        bool used = false;
        std::string owner;
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        bool active = false;  // started and not stopped
        bool paused = false;
        double startedAt = 0;
        double playedBeforePause = 0;
    };
    Voice* Find(VoiceId voice);
    double Elapsed(const Voice& v) const;
    void Record(AudioEventKind kind, const Voice& v);
    static double Now();
    static long long FrameNow();

    bool keepHistory_;
    std::vector<Voice> voices_;
    std::vector<AudioEvent> events_;
};

// The silent device: keeps time like the recorder, keeps no history.
class NullAudioBackend final : public RecordingAudioBackend {
  public:
    NullAudioBackend() : RecordingAudioBackend(false) {}
};

}  // namespace gd
