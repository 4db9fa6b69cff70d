#pragma once
// Sounds and haptic pulses of the fighting, through the game's audio and vibration components.
// A battle run without them (a headless balance run) simply plays nothing.
#include <string>

namespace LW {

struct BattleFeedback {
    // Once, at once.
    static void PlaySound(const std::string& name);
    // At once when `delay` is 0, otherwise `delay` seconds of game time later.
    static void DelayPlaySound(const std::string& name, float delay);
    // A routine on the sound player that plays `name` after `delay` seconds.
    static void DelayPlay(const std::string& name, float delay);
    // The blow's pulse: a constant haptic of amplitude 0.27, frequency 0.27, 0.08 s.
    static void Pulse();
};

}  // namespace LW
