#pragma once
// The haptics service: constant patterns, emphasis pulses and presets, a global enable flag, a
// global level (amplitude factor) and frequency shift, and a notice when playback stops. Patterns
// are stepped on the engine clock (unscaled time); a new pattern replaces the one playing.
#include <functional>
#include <memory>
#include <vector>

#include "platform/haptics/HapticPreset.h"
#include "platform/haptics/HapticsBackend.h"

namespace gd {

class Haptics {
  public:
    // How long an emphasis pulse lasts.
    static constexpr double kEmphasisSeconds = 0.04;

    // Off: nothing reaches the device and a playing pattern stops. On by default.
    static bool hapticsEnabled();
    static void hapticsEnabled(bool on);
    static float clipLevel();
    static void clipLevel(float level);
    static float clipFrequencyShift();
    static void clipFrequencyShift(float shift);

    // Amplitude and frequency are 0..1.
    static void PlayConstant(float amplitude, float frequency, float seconds);
    static void PlayEmphasis(float amplitude, float frequency);
    static void PlayPreset(HapticPresetType type);
    static void Stop();
    static bool isPlaying();

    // Called when a pattern ends or is stopped; returns an id for RemovePlaybackStopped.
    static int AddPlaybackStopped(std::function<void()> listener);
    static void RemovePlaybackStopped(int id);

    // The device: SDL haptics when one is found, otherwise none; silent on the virtual clock.
    static HapticsBackend& backend();
    static void Use(std::shared_ptr<HapticsBackend> backend);
    // Back to a fresh service: on, level 1, shift 0, no listeners, no pattern, default device.
    static void Reset();

    // Steps the playing pattern; runs from an engine hook every frame.
    static void Poll();
};

}  // namespace gd
