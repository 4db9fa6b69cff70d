/*
 * Simulates playback by arithmetic on the engine's clock, without sound or any per-frame update.
 * Each voice stores when it last started or resumed and how long it had played before that;
 * IsPlaying compares the sum with the clip's length when asked. A clip that runs out therefore
 * stays `active` and produces no event of its own. Play, Pause, Resume and Stop write to the
 * history when it is kept.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include "platform/engine/Engine.h"

namespace gd {

double RecordingAudioBackend::Now() {
    // Without an engine, time stands still at 0, so a started clip of any length above 0 plays
    // until it is paused or stopped.
    return Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0.0;
}
long long RecordingAudioBackend::FrameNow() {
    return Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used)
        return nullptr;
    // Points into voices_, so it must not be kept across AcquireVoice, which may move the
    // elements.
    return &voices_[voice];
}

VoiceId RecordingAudioBackend::AcquireVoice(std::string_view owner) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].used) {
            voices_[i] = Voice{};
            voices_[i].used = true;
            voices_[i].owner = owner;
            return static_cast<VoiceId>(i);
        }
    voices_.push_back(Voice{});
    voices_.back().used = true;
    voices_.back().owner = owner;
    return static_cast<VoiceId>(voices_.size() - 1);
}

void RecordingAudioBackend::ReleaseVoice(VoiceId voice) {
    if (Voice* v = Find(voice)) *v = Voice{};
}

double RecordingAudioBackend::Elapsed(const Voice& v) const {
    // A clip started at 10 s, paused at 12 s and resumed at 20 s has played 2 + 0.5 = 2.5 s at
    // 20.5 s.
    return v.playedBeforePause + (v.paused ? 0.0 : Now() - v.startedAt);
}

void RecordingAudioBackend::Record(AudioEventKind kind, const Voice& v) {
    // The silent device returns here, so its event list does not grow.
    if (!keepHistory_) return;
    events_.push_back({kind, Now(), FrameNow(), v.owner, v.clip ? v.clip->name() : std::string(),
                       v.settings.loop, v.settings.volume});
}

void RecordingAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
                                 const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    v->clip = clip;
    v->settings = settings;
    v->active = true;
    v->paused = false;
    v->startedAt = Now();
    v->playedBeforePause = 0;
    Record(AudioEventKind::Play, *v);
}

void RecordingAudioBackend::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !IsPlaying(voice)) return;
    // Taken before `paused` is set, because Elapsed leaves out the running stretch of a paused
    // voice.
    v->playedBeforePause = Elapsed(*v);
    v->paused = true;
    Record(AudioEventKind::Pause, *v);
}

void RecordingAudioBackend::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->active || !v->paused) return;
    v->paused = false;
    v->startedAt = Now();
    Record(AudioEventKind::Resume, *v);
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->active) return;
    // Worked out before the flags it depends on are cleared. A clip that had already run out gets
    // no Stop event; a paused one does.
    const bool wasAudible = IsPlaying(voice) || v->paused;
    v->active = false;
    v->paused = false;
    if (wasAudible) Record(AudioEventKind::Stop, *v);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    // Changes the voice's own settings; events already recorded keep the volume they had.
    if (Voice* v = Find(voice)) v->settings.volume = volume;
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->active || v->paused || !v->clip) return false;
    return v->settings.loop || Elapsed(*v) < v->clip->length();
}

std::vector<AudioEvent> RecordingAudioBackend::Plays(std::string_view clip) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_)
        if (e.kind == AudioEventKind::Play && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

std::vector<std::string> RecordingAudioBackend::PlayingClips() {
    std::vector<std::string> out;
    // IsPlaying is true only for a voice in use that has a clip, so the clip can be dereferenced
    // unchecked.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (IsPlaying(static_cast<VoiceId>(i))) out.push_back(voices_[i].clip->name());
    return out;
}

int RecordingAudioBackend::voiceCount() const {
    int n = 0;
    // Counts voices held by an owner, whether or not they are sounding.
    for (const auto& v : voices_) n += v.used ? 1 : 0;
    return n;
}

}  // namespace gd
