/*
 * Holds the sound-effect file names in the bare form that SoundPlayer::PlaySound expects, since it
 * puts SOUNDPATH in front itself.
 */
#pragma once
// Names of the sound-effect clips.
#include <string>

namespace LW {

// Being inline, the strings can be defined in this header and included from several sources.
struct SoundConfig {
    static inline const std::string equip = "equip.wav";
    static inline const std::string drop = "drop.wav";
    static inline const std::string click = "click.wav";
    static inline const std::string win = "win.wav";
    static inline const std::string lose = "lose.wav";
    static inline const std::string countdown = "countdown.wav";
    static inline const std::string hit = "hit.wav";
    static inline const std::string withstand = "withstand.wav";
    static inline const std::string kick = "kick.wav";
    static inline const std::string dump = "dump.wav";
};

}  // namespace LW
