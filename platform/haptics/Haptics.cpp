/*
 * Plays vibration patterns one step at a time on a backend that is chosen on first use. The play
 * calls turn their input into segments for PlayPattern, which starts the first step and hooks Poll
 * into the engine's Tick stage. Poll moves on as step times pass, and EndPattern closes the
 * pattern and tells the listeners. All of it shares the single State behind S().
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/SdlHapticsBackend.h"

namespace gd {
namespace {

struct Listener {
    int id;
    std::function<void()> fn;
};

struct State {
    bool enabled = true;
    float level = 1;
    float shift = 0;
    std::shared_ptr<HapticsBackend> device;
    std::vector<HapticSegment> pattern;
    size_t step = 0;
    double stepEnds = 0;
    bool playing = false;
    std::vector<Listener> listeners;
    int nextListener = 1;
    // Lives inside the engine hook: expired once that engine (and its hooks) is gone.
    std::weak_ptr<char> hookToken;
};

// Never destroyed: components freed by other statics at exit still unsubscribe from it.
State& S() {
    static State* s = new State;
    return *s;
}

double Now() {
    return Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0.0;
}

float Clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// The hook's lambda owns the token and State only watches it, so repeated calls add no second hook
// while the first one lives.
void EnsureHook() {
    if (!Engine::HasCurrent() || !S().hookToken.expired()) return;
    auto token = std::make_shared<char>(0);
    S().hookToken = token;
    Engine::Current().AddHook(FrameStage::Tick, [token] { Haptics::Poll(); });
}

void NotifyStopped() {
    auto listeners = S().listeners;  // a listener may unsubscribe
    for (auto& l : listeners)
        if (l.fn) Engine::Guard("haptics playback-stopped listener", l.fn);
}

void StartStep() {
    State& s = S();
    const HapticSegment& seg = s.pattern[s.step];
    // Added to the previous end rather than to the current time, so late frames do not stretch the
    // pattern.
    s.stepEnds += seg.seconds;
    if (seg.amplitude > 0)
        Haptics::backend().Vibrate(Clamp01(seg.amplitude * s.level),
                                   Clamp01(seg.frequency + s.shift), seg.seconds);
    else
        Haptics::backend().Stop();
}

void PlayPattern(std::vector<HapticSegment> pattern) {
    State& s = S();
    if (!s.enabled || pattern.empty()) return;
    s.pattern = std::move(pattern);
    s.step = 0;
    s.stepEnds = Now();
    s.playing = true;
    StartStep();
    EnsureHook();
}

void EndPattern(bool stopDevice) {
    State& s = S();
    if (!s.playing) return;
    // Cleared before the listeners run, so one of them may start a new pattern.
    s.playing = false;
    s.pattern.clear();
    if (stopDevice) Haptics::backend().Stop();
    NotifyStopped();
}

}  // namespace

bool Haptics::hapticsEnabled() {
    return S().enabled;
}
void Haptics::hapticsEnabled(bool on) {
    // Switched off first, so a listener told of the stop cannot start another pattern.
    S().enabled = on;
    if (!on) EndPattern(true);
}
float Haptics::clipLevel() {
    return S().level;
}
void Haptics::clipLevel(float level) {
    // Has no upper limit, because StartStep clamps the product: level 2 turns 0.45 into 0.9 and
    // 0.8 into 1.
    S().level = std::max(0.0f, level);
}
float Haptics::clipFrequencyShift() {
    return S().shift;
}
void Haptics::clipFrequencyShift(float shift) {
    S().shift = std::clamp(shift, -1.0f, 1.0f);
}

void Haptics::PlayConstant(float amplitude, float frequency, float seconds) {
    // This form rejects NaN as well as zero and negatives.
    if (!(seconds > 0)) return;
    PlayPattern({{Clamp01(amplitude), Clamp01(frequency), seconds}});
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    PlayPattern({{Clamp01(amplitude), Clamp01(frequency), kEmphasisSeconds}});
}

void Haptics::PlayPreset(HapticPresetType type) {
    PlayPattern(PresetPattern(type));
}

void Haptics::Stop() {
    EndPattern(true);
}

bool Haptics::isPlaying() {
    return S().playing;
}

void Haptics::Poll() {
    State& s = S();
    const double now = Now();
    // Can pass several steps in one frame: Success started at 10 has ends at 10.05, 10.13 and
    // 10.21, so a poll at 10.14 reaches the third step. The small margin absorbs rounding in the
    // sums.
    while (s.playing && now + 1e-9 >= s.stepEnds) {
        if (++s.step >= s.pattern.size()) {
            // The device was given the step's length, so no Stop is sent. Returning at once keeps
            // a pattern started by a listener from being advanced here.
            EndPattern(false);
            return;
        }
        StartStep();
    }
}

int Haptics::AddPlaybackStopped(std::function<void()> listener) {
    S().listeners.push_back({S().nextListener, std::move(listener)});
    return S().nextListener++;
}

void Haptics::RemovePlaybackStopped(int id) {
    std::erase_if(S().listeners, [id](const Listener& l) { return l.id == id; });
}

HapticsBackend& Haptics::backend() {
    State& s = S();
    if (!s.device) {
        if (Engine::HasCurrent() && Engine::Current().clock().IsVirtual()) {
            s.device = std::make_shared<NoHapticsBackend>();
        } else if (auto sdl = SdlHapticsBackend::Open()) {
            Debug::Log("haptics: SDL haptic device " + sdl->deviceName());
            s.device = std::move(sdl);
        } else {
            s.device = std::make_shared<NoHapticsBackend>();
        }
    }
    return *s.device;
}

void Haptics::Use(std::shared_ptr<HapticsBackend> backend) {
    S().device = std::move(backend);
}

void Haptics::Reset() {
    // nextListener and hookToken are kept, so ids are not handed out twice and a live hook is not
    // added again.
    State& s = S();
    s.enabled = true;
    s.level = 1;
    s.shift = 0;
    s.playing = false;
    s.pattern.clear();
    s.listeners.clear();
    s.device.reset();
}

}  // namespace gd
