/*
 * Composes the music loops and sound effects out of Synth.h voices. Every render function makes a
 * Track of fixed length, adds its layers at chosen start times, and hands the mix to Finish, which
 * scales it to a set peak and returns 16-bit samples. Because of that scaling, gains inside a clip
 * set only the balance between layers: raising the loudest one makes the others quieter. Recipes()
 * ties the functions to output paths and lengths.
 */
#pragma once
// The written recipe of every clip the game ships: what each one is made of, note by note.
// `gearduel-audio-gen` renders them; the audio tests render them again and compare bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/audio-gen/Synth.h"

namespace audiogen {

struct ClipRecipe {
    std::string path;  // relative to the content folder
    // Has to agree with the Track length that render builds: HomeTheme's 16 bars of 4 beats at 0.6
    // s make 38.4.
    double seconds;    // exact length of the clip
    bool loop;         // music: must join end to start without a click
    std::function<std::vector<int16_t>()> render;
};

namespace detail {

struct Chord {
    int root;                // MIDI number of the bass root (octave 2)
    // The themes index entries 0 to 2 directly, so a chord needs at least three tones, root first;
    // entry 0 plus 12 serves as the octave.
    std::vector<int> tones;  // chord tones for pads and arpeggios (octave 4)
};

inline Chord MakeChord(const std::string& root, std::vector<std::string> tones) {
    Chord c{ParseNote(root), {}};
    for (auto& t : tones) c.tones.push_back(ParseNote(t));
    return c;
}

// Plays a melody line with an instrument: (track, start seconds, hold seconds, frequency).
using Instrument = std::function<void(Track&, double, double, double)>;
inline void PlayLine(Track& t, const std::string& line, double beatSeconds, const Instrument& inst,
                     double legato = 0.92) {
    for (const auto& n : ParseLine(line))
        if (n.midi >= 0)
            inst(t, n.beat * beatSeconds, n.beats * beatSeconds * legato, NoteFrequency(n.midi));
}

// ---- the home theme: C major, 100 beats a minute, 16 bars, calm and light ----

inline std::vector<int16_t> HomeTheme() {
    const double beat = 0.6;
    const double bar = 4 * beat;
    // Anything written past this length is dropped by Track::Add, not wrapped to the start, so the
    // last bar has to die away by itself for the loop to join.
    Track t(16 * bar);
    const std::vector<Chord> chords = {
        MakeChord("C2", {"C4", "E4", "G4"}), MakeChord("A1", {"A3", "C4", "E4"}),
        MakeChord("F1", {"F3", "A3", "C4"}), MakeChord("G1", {"G3", "B3", "D4"}),
        MakeChord("C2", {"C4", "E4", "G4"}), MakeChord("A1", {"A3", "C4", "E4"}),
        MakeChord("D2", {"D4", "F4", "A4"}), MakeChord("G1", {"G3", "B3", "D4"}),
        MakeChord("F1", {"F3", "A3", "C4"}), MakeChord("G1", {"G3", "B3", "D4"}),
        MakeChord("E2", {"E4", "G4", "B4"}), MakeChord("A1", {"A3", "C4", "E4"}),
        MakeChord("F1", {"F3", "A3", "C4"}), MakeChord("G1", {"G3", "B3", "D4"}),
        MakeChord("C2", {"C4", "E4", "G4"}), MakeChord("C2", {"C4", "E4", "G4"}),
    };
    // Soft flute-like lead with a gentle vibrato.
    const Instrument flute = [](Track& tr, double s, double h, double f) {
        Tone(tr, s, h, f, 0.26, {0.04, 0.4, 0.8, 0.15}, {1, 0.22, 0.06, 0.02}, 5.0, 0.004);
    };
    // The parser skips bar lines, so nothing checks that a bar adds up to 4 beats; a wrong length
    // would shift every later note against the chords.
    PlayLine(t,
             "E5:1 G5:1 A5:0.5 G5:0.5 E5:1 | C5:1.5 D5:0.5 E5:2 | F5:1 A5:1 G5:0.5 F5:0.5 E5:1 | "
             "D5:3 r:1 |"
             "E5:1 G5:1 C6:1 B5:0.5 A5:0.5 | A5:1.5 G5:0.5 E5:2 | F5:1 E5:0.5 D5:0.5 A4:1 D5:1 | "
             "D5:2 B4:1 r:1 |"
             "A5:1 C6:1 A5:0.5 G5:0.5 F5:1 | G5:1.5 F5:0.5 D5:2 | E5:1 G5:1 B5:1 G5:1 | A5:3 r:1 |"
             "F5:1 A5:0.5 G5:0.5 F5:1 C5:1 | D5:1 G5:1 F5:0.5 E5:0.5 D5:1 | E5:1 D5:1 C5:2 | r:4",
             beat, flute);
    // An echo of the lead a dotted eighth later, quieter, for space.
    PlayLine(t,
             "r:0.75 E5:1 G5:1 A5:0.5 G5:0.5 E5:1 | C5:1.5 D5:0.5 E5:2 | F5:1 A5:1 G5:0.5 F5:0.5 "
             "E5:1 | D5:3 r:1 |"
             "E5:1 G5:1 C6:1 B5:0.5 A5:0.5 | A5:1.5 G5:0.5 E5:2 | F5:1 E5:0.5 D5:0.5 A4:1 D5:1 | "
             "D5:2 B4:1 r:1 |"
             "A5:1 C6:1 A5:0.5 G5:0.5 F5:1 | G5:1.5 F5:0.5 D5:2 | E5:1 G5:1 B5:1 G5:1 | A5:3 r:1 |"
             "F5:1 A5:0.5 G5:0.5 F5:1 C5:1 | D5:1 G5:1 F5:0.5 E5:0.5 D5:1 | E5:1 D5:1 C5:1.5",
             beat, [](Track& tr, double s, double h, double f) {
                 // About a quarter of the lead's gain, fewer partials and no vibrato keep the echo
                 // behind the melody.
                 Tone(tr, s, h, f, 0.07, {0.04, 0.4, 0.8, 0.15}, {1, 0.15});
             });
    for (size_t b = 0; b < chords.size(); ++b) {
        const double s = static_cast<double>(b) * bar;
        // The closing bar's pad ends after 1.8 s of hold and 0.3 s of release, leaving silence
        // before the 2.4 s bar is over. In other bars the 2.35 s hold plus release reaches 0.25 s
        // into the next chord and blends the two.
        const bool last = b + 1 == chords.size();
        const Chord& c = chords[b];
        // Warm pad: each chord tone with a slightly detuned twin.
        const double padHold = last ? 3.0 * beat : bar - 0.05;
        for (int tone : c.tones) {
            const double f = NoteFrequency(tone);
            const Envelope pad{0.35, 1.0, 0.85, 0.3};
            Tone(t, s, padHold, f, 0.05, pad, {1, 0.12});
            // Being 0.3 percent sharp makes the pair beat slowly: C4 near 261.6 Hz against 262.4
            // Hz swells about 0.8 times a second.
            Tone(t, s, padHold, f * 1.003, 0.04, pad, {1});
        }
        // Electric-piano arpeggio on eighths: root, third, fifth, octave, fifth, third, fifth,
        // octave.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        const int steps = last ? 6 : 8;
        for (int i = 0; i < steps; ++i) {
            const int idx = pattern[i];
            // Index 3 isn't stored in the chord; it is the first tone an octave up, so C4 (60)
            // gives 72.
            const int midi = idx == 3 ? c.tones[0] + 12 : c.tones[static_cast<size_t>(idx)];
            Tone(t, s + i * beat / 2, beat / 2 * 0.9, NoteFrequency(midi), 0.075,
                 {0.004, 0.25, 0.25, 0.12}, {1, 0.45, 0.2, 0.08}, 0, 0, 0.35);
        }
        // Bass: root held, then the fifth.
        const double fRoot = NoteFrequency(c.root);
        const double fFifth = NoteFrequency(c.root + 7);
        const Envelope bass{0.01, 0.4, 0.6, 0.08};
        Tone(t, s, 1.4 * beat, fRoot, 0.3, bass, {1, 0.35, 0.1});
        Tone(t, s + 1.5 * beat, 0.4 * beat, fRoot, 0.22, bass, {1, 0.35, 0.1});
        if (!last) Tone(t, s + 2 * beat, 1.8 * beat, fFifth, 0.26, bass, {1, 0.35, 0.1});
        // A soft shaker on the off-beats.
        for (int i = 0; i < (last ? 3 : 4); ++i)
            NoiseBurst(t, s + (i + 0.5) * beat, 0.025, 0.05, 0.12, 0.9, 0.5,
                       1000u + static_cast<uint32_t>(b * 4 + i), 0.008);
    }
    return Finish(t, 0.62, 0.002, 0.03);
}

// ---- the battle theme: A minor, 150 beats a minute, 16 bars, driving ----

inline void Kick(Track& t, double s) {
    // Lasts 0.4 s, exactly one beat of the battle theme, so a kick ends as the next begins.
    Thump(t, s, 150, 48, 0.03, 0.16, 0.45, 0.4);
    NoiseBurst(t, s, 0.004, 0.15, 0.02, 0.6, 0, 77);
}
// gain scales noise and body together, so the fill can grow louder without changing their balance;
// seed varies the noise alone.
inline void Snare(Track& t, double s, double gain, uint32_t seed) {
    NoiseBurst(t, s, 0.07, 0.3 * gain, 0.3, 0.7, 0.15, seed);
    Thump(t, s, 240, 180, 0.02, 0.05, 0.25 * gain, 0.2);
}
inline void Hat(Track& t, double s, double gain, uint32_t seed) {
    NoiseBurst(t, s, 0.018, 0.12 * gain, 0.08, 1.0, 0.6, seed);
}

inline std::vector<int16_t> BattleTheme() {
    const double beat = 0.4;
    const double bar = 4 * beat;
    Track t(16 * bar);
    // G#3 makes the E chord major, the dominant of A minor, so the two closing bars on it lead
    // back to the opening chord when the clip loops.
    const Chord am = MakeChord("A1", {"A3", "C4", "E4"}), f = MakeChord("F1", {"F3", "A3", "C4"}),
                g = MakeChord("G1", {"G3", "B3", "D4"}), e = MakeChord("E1", {"E3", "G#3", "B3"});
    const std::vector<Chord> chords = {am, am, f, g, am, am, f, e, f, g, am, am, f, g, e, e};
    // Bright band-limited saw lead.
    const Instrument lead = [](Track& tr, double s, double h, double fr) {
        Tone(tr, s, h, fr, 0.24, {0.008, 0.15, 0.7, 0.05},
             {1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12}, 6.0, 0.003, 0.6);
    };
    PlayLine(
        t,
        "A4:0.5 A4:0.5 C5:0.5 A4:0.5 E5:1 D5:0.5 C5:0.5 | B4:0.5 C5:0.5 B4:0.5 A4:0.5 G4:1 A4:1 |"
        "F4:0.5 A4:0.5 C5:0.5 F5:0.5 E5:1 C5:1 | D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:2 |"
        "A4:0.5 A4:0.5 C5:0.5 A4:0.5 E5:1 D5:0.5 C5:0.5 | B4:0.5 C5:0.5 D5:0.5 C5:0.5 B4:1 A4:1 |"
        "F4:0.5 A4:0.5 C5:0.5 F5:0.5 E5:1 C5:1 | E5:1 G#4:1 B4:1 E5:1 |"
        "A5:1 G5:0.5 F5:0.5 E5:1 C5:1 | D5:1 E5:0.5 F5:0.5 G5:2 | E5:0.5 A5:0.5 E5:0.5 C5:0.5 A4:1 "
        "C5:1 |"
        "E5:2 D5:1 C5:1 | C5:0.5 F5:0.5 A5:0.5 F5:0.5 C6:1 A5:1 | B5:0.5 G5:0.5 D5:0.5 G5:0.5 B5:2 "
        "|"
        "G#5:1 E5:1 B4:1 E5:1 | E5:2 r:2",
        beat, lead, 0.85);
    for (size_t b = 0; b < chords.size(); ++b) {
        const double s = static_cast<double>(b) * bar;
        const bool last = b + 1 == chords.size();
        const Chord& c = chords[b];
        // Driving eighth-note bass with octave jumps.
        const int octave[8] = {0, 0, 12, 0, 0, 0, 12, 0};
        const Envelope bass{0.005, 0.12, 0.5, 0.03};
        for (int i = 0; i < (last ? 6 : 8); ++i)
            Tone(t, s + i * beat / 2, beat / 2 * 0.8, NoteFrequency(c.root + octave[i]), 0.3, bass,
                 {1, 0.6, 0.35, 0.2, 0.12}, 0, 0, 0.25);
        // Power-chord stabs on the off-beats.
        for (int i = 0; i < (last ? 3 : 4); ++i)
            for (int tone : {c.tones[0], c.tones[0] + 7, c.tones[0] + 12})
                Tone(t, s + (i + 0.5) * beat, beat * 0.3, NoteFrequency(tone), 0.045,
                     {0.004, 0.1, 0.4, 0.04}, {1, 0.5, 0.33, 0.25, 0.2}, 0, 0, 0.3);
        // Drums: four on the floor, snare on two and four, eighth hats, a fill every eighth bar.
        for (int i = 0; i < (last ? 3 : 4); ++i) Kick(t, s + i * beat);
        Snare(t, s + beat, 1, 500u + static_cast<uint32_t>(b * 8));
        if (b % 8 == 7) {
            // Four sixteenths replace the beat-four snare and rise from gain 0.5 to 0.95. In the
            // last bar the fourth hit starts 0.1 s before the track ends, so its tail is cut and
            // Finish's fade closes it.
            for (int i = 0; i < 4; ++i)
                Snare(t, s + 3 * beat + i * beat / 4, 0.5 + 0.15 * i,
                      600u + static_cast<uint32_t>(b * 8 + i));
        } else {
            Snare(t, s + 3 * beat, 1, 501u + static_cast<uint32_t>(b * 8));
        }
        for (int i = 0; i < (last ? 6 : 8); ++i)
            Hat(t, s + i * beat / 2, i % 2 ? 1.0 : 0.6, 2000u + static_cast<uint32_t>(b * 8 + i));
    }
    // Has to run before Finish, which sets the final peak. With the peak brought to 1, a sample at
    // 0.5 becomes 1.5 * 0.5 - 0.5 * 0.125 = 0.6875, so quiet parts gain on loud ones.
    Saturate(t, 1.0);
    return Finish(t, 0.8, 0.002, 0.03);
}

// ---- sound effects ----

inline std::vector<int16_t> Click() {
    Track t(0.08);
    // Each entry is frequency ratio, amplitude and decay time, so the 3450 Hz partial fades twice
    // as fast as the 1500 Hz one.
    Strike(t, 0, 1500, 0.6, {{1, 1, 0.012}, {2.3, 0.3, 0.006}}, 0.08);
    NoiseBurst(t, 0, 0.003, 0.4, 0.02, 0.8, 0.3, 11);
    return Finish(t, 0.85, 0.0005, 0.01);
}

inline std::vector<int16_t> Equip() {
    Track t(0.5);
    const std::vector<Partial> metal = {
        {1, 1, 0.14}, {2.76, 0.6, 0.08}, {5.4, 0.35, 0.05}, {8.93, 0.15, 0.03}};
    Strike(t, 0, 1850, 0.5, metal, 0.45);
    // The second strike is higher, comes 90 ms later and ends at 0.49 s, just inside the track.
    Strike(t, 0.09, 2300, 0.45, metal, 0.4);
    NoiseBurst(t, 0, 0.004, 0.3, 0.03, 0.9, 0.4, 21);
    NoiseBurst(t, 0.09, 0.004, 0.25, 0.03, 0.9, 0.4, 22);
    return Finish(t, 0.85, 0.0005, 0.03);
}

inline std::vector<int16_t> Drop() {
    Track t(0.4);
    Thump(t, 0, 900, 180, 0.06, 0.12, 0.5, 0.25);
    Thump(t, 0.17, 110, 70, 0.03, 0.07, 0.6, 0.22);
    NoiseBurst(t, 0.17, 0.03, 0.3, 0.15, 0.15, 0, 31);
    return Finish(t, 0.85, 0.0005, 0.03);
}

inline std::vector<int16_t> Win() {
    Track t(1.8);
    const Envelope bright{0.005, 0.3, 0.5, 0.08};
    const std::vector<double> timbre = {1, 0.5, 0.3, 0.15, 0.08};
    const char* run[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i)
        Tone(t, i * 0.12, 0.11, NoteFrequency(ParseNote(run[i])), 0.3, bright, timbre, 0, 0, 0.3);
    // The held chord starts at 0.36 s, where a fourth run note would fall, and its release ends at
    // 1.76 s of 1.8.
    const Envelope ring{0.01, 0.5, 0.45, 0.35};
    for (const char* n : {"C5", "E5", "G5", "C6"})
        Tone(t, 0.36, 1.05, NoteFrequency(ParseNote(n)), 0.22, ring, timbre, 5.5, 0.003, 0.6);
    Strike(t, 0.36, 2093, 0.12, {{1, 1, 0.3}, {2.76, 0.4, 0.15}}, 1.2);
    return Finish(t, 0.85, 0.0005, 0.05);
}

inline std::vector<int16_t> Lose() {
    Track t(2.0);
    const std::vector<double> brass = {1, 0.7, 0.45, 0.3, 0.2, 0.12};
    const Envelope wah{0.04, 0.2, 0.75, 0.1};
    const char* notes[] = {"G4", "F#4", "F4"};
    for (int i = 0; i < 3; ++i)
        Tone(t, i * 0.38, 0.3, NoteFrequency(ParseNote(notes[i])), 0.3, wah, brass, 0, 0, 0.4);
    // E4 continues the semitone descent at the same 0.38 s step, but longer and with a vibrato
    // four times as deep as in Win.
    Tone(t, 1.14, 0.65, NoteFrequency(ParseNote("E4")), 0.3, {0.04, 0.4, 0.6, 0.2}, brass, 6.0,
         0.012, 0.4);
    Tone(t, 1.14, 0.65, NoteFrequency(ParseNote("E2")), 0.2, {0.04, 0.4, 0.6, 0.2}, {1, 0.4});
    return Finish(t, 0.85, 0.0005, 0.05);
}

inline std::vector<int16_t> Countdown() {
    Track t(2.6);
    // Odd partials alone give a hollow, square-like beep; at A6 the fifth reaches 8800 Hz, still
    // under Tone's 9 kHz cutoff.
    const std::vector<double> beep = {1, 0, 0.3, 0, 0.12};
    for (int i = 0; i < 3; ++i)
        Tone(t, i * 0.6, 0.14, NoteFrequency(ParseNote("A5")), 0.4, {0.003, 0.1, 0.7, 0.03}, beep);
    Tone(t, 1.8, 0.5, NoteFrequency(ParseNote("A6")), 0.4, {0.003, 0.3, 0.6, 0.2}, beep);
    Tone(t, 1.8, 0.5, NoteFrequency(ParseNote("A5")), 0.2, {0.003, 0.3, 0.6, 0.2}, beep);
    return Finish(t, 0.85, 0.0005, 0.04);
}

inline std::vector<int16_t> Hit() {
    Track t(0.3);
    Thump(t, 0, 180, 60, 0.03, 0.07, 0.7, 0.3);
    NoiseBurst(t, 0, 0.03, 0.6, 0.2, 0.35, 0, 41);
    NoiseBurst(t, 0, 0.006, 0.35, 0.03, 1.0, 0.3, 42);
    return Finish(t, 0.9, 0.0005, 0.02);
}

inline std::vector<int16_t> Withstand() {
    Track t(0.6);
    Strike(t, 0, 620, 0.5,
           {{1, 1, 0.22}, {2.1, 0.7, 0.15}, {3.9, 0.5, 0.09}, {5.7, 0.3, 0.06}, {7.3, 0.2, 0.04}},
           0.6);
    NoiseBurst(t, 0, 0.01, 0.5, 0.05, 0.9, 0.2, 51);
    Thump(t, 0, 160, 90, 0.02, 0.05, 0.3, 0.15);
    return Finish(t, 0.9, 0.0005, 0.04);
}

inline std::vector<int16_t> KickSound() {
    // Renders a whole clip, unlike Kick, which adds a drum hit to the caller's track.
    Track t(0.35);
    Thump(t, 0, 120, 45, 0.04, 0.11, 0.8, 0.35);
    NoiseBurst(t, 0, 0.05, 0.4, 0.2, 0.06, 0, 61);
    NoiseBurst(t, 0, 0.004, 0.2, 0.02, 0.7, 0.2, 62);
    return Finish(t, 0.9, 0.0005, 0.03);
}

inline std::vector<int16_t> Dump() {
    Track t(0.4);
    // A short rising whoosh of the jump, then the landing's thump.
    NoiseBurst(t, 0, 0.06, 0.15, 0.12, 0.25, 0.05, 71, 0.05);
    // The landing runs from 0.1 s to 0.4 s, exactly the end of the track; a longer one would be
    // cut off.
    Thump(t, 0.1, 90, 40, 0.05, 0.1, 0.8, 0.3);
    NoiseBurst(t, 0.1, 0.04, 0.35, 0.15, 0.08, 0, 72);
    return Finish(t, 0.9, 0.0005, 0.03);
}

}  // namespace detail

inline const std::vector<ClipRecipe>& Recipes() {
    // Built once, on the first call, and kept until exit, so callers can hold the reference.
    // Nothing is synthesized until a render member is called.
    static const std::vector<ClipRecipe> recipes = {
        {"Bundle/Music/Audio/main.wav", 38.4, true, detail::HomeTheme},
        {"Bundle/Music/Audio/fight.wav", 25.6, true, detail::BattleTheme},
        {"Bundle/Music/Sound/equip.wav", 0.5, false, detail::Equip},
        {"Bundle/Music/Sound/drop.wav", 0.4, false, detail::Drop},
        {"Bundle/Music/Sound/click.wav", 0.08, false, detail::Click},
        {"Bundle/Music/Sound/win.wav", 1.8, false, detail::Win},
        {"Bundle/Music/Sound/lose.wav", 2.0, false, detail::Lose},
        {"Bundle/Music/Sound/countdown.wav", 2.6, false, detail::Countdown},
        {"Bundle/Music/Sound/hit.wav", 0.3, false, detail::Hit},
        {"Bundle/Music/Sound/withstand.wav", 0.6, false, detail::Withstand},
        {"Bundle/Music/Sound/kick.wav", 0.35, false, detail::KickSound},
        {"Bundle/Music/Sound/dump.wav", 0.4, false, detail::Dump},
    };
    return recipes;
}

}  // namespace audiogen
