#pragma once
// Deterministic synthesis for the game's clips: only additions and multiplications of doubles
// (no libm transcendental calls), so every build on every machine renders the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace audiogen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// sin(2*pi*cycles), Taylor series on a quarter wave.
inline double Sin(double cycles) {
    double u = cycles - std::floor(cycles);
    double a;
    if (u < 0.25)
        a = 2 * kPi * u;
    else if (u < 0.75)
        a = kPi - 2 * kPi * u;
    else
        a = 2 * kPi * u - 2 * kPi;
    const double a2 = a * a;
    double term = a, sum = a;
    for (int n = 1; n <= 6; ++n) {
        term *= -a2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// e^x: a power of two times a short series.
inline double Exp(double x) {
    if (x < -700) return 0;
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;
    double term = 1, sum = 1;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

// Equal temperament from A4 = 440 Hz.
inline double NoteFrequency(int midi) {
    return 440.0 * Exp((midi - 69) * kLn2 / 12.0);
}

// "C4", "F#5", "Bb3" -> MIDI number.
inline int ParseNote(std::string_view name) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note " + std::string(name));
    int semis = offsets[name[0] - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
        semis += name[i] == '#' ? 1 : -1;
    if (i >= name.size()) throw std::invalid_argument("note without octave " + std::string(name));
    const int octave = std::stoi(std::string(name.substr(i)));
    return (octave + 1) * 12 + semis;
}

// A white-noise source (xorshift), seeded per instrument.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// A mono buffer in seconds.
class Track {
  public:
    explicit Track(double seconds)
        : samples_(static_cast<size_t>(std::floor(seconds * kRate + 0.5)), 0.0) {}
    size_t size() const { return samples_.size(); }
    double& operator[](size_t i) { return samples_[i]; }
    double operator[](size_t i) const { return samples_[i]; }
    void Add(long long i, double v) {
        if (i >= 0 && static_cast<size_t>(i) < samples_.size())
            samples_[static_cast<size_t>(i)] += v;
    }
    static long long At(double seconds) {
        return static_cast<long long>(std::floor(seconds * kRate + 0.5));
    }

  private:
    std::vector<double> samples_;
};

// Attack, then an exponential decay towards `sustain`, then a linear release once the note's
// `hold` time is over. Stepped one sample at a time (a multiplication per sample, no exp calls).
struct Envelope {
    double attack = 0.005;
    double decay = 0.2;  // time constant towards sustain
    double sustain = 0.7;
    double release = 0.08;
    double Length(double hold) const { return hold + release; }
};

class EnvelopeRun {
  public:
    EnvelopeRun(const Envelope& e, double hold)
        : e_(e),
          holdN_(Track::At(hold)),
          attackN_(Track::At(e.attack)),
          releaseN_(Track::At(e.release)),
          factor_(Exp(-1.0 / (e.decay * kRate))) {}
    double Next() {
        double v;
        if (i_ < attackN_) {
            v = static_cast<double>(i_) / static_cast<double>(attackN_);
        } else {
            v = e_.sustain + (1 - e_.sustain) * decayed_;
            decayed_ *= factor_;
        }
        if (i_ == holdN_) atHold_ = v;
        if (i_ >= holdN_) {
            const double r = static_cast<double>(i_ - holdN_) /
                             static_cast<double>(std::max<long long>(releaseN_, 1));
            v = r >= 1 ? 0 : atHold_ * (1 - r);
        }
        ++i_;
        return v;
    }

  private:
    Envelope e_;
    long long holdN_, attackN_, releaseN_;
    double factor_;
    double decayed_ = 1;
    double atHold_ = 0;
    long long i_ = 0;
};

// Exponential decay with time constant `seconds`, one multiplication per sample.
class Decay {
  public:
    explicit Decay(double seconds) : factor_(Exp(-1.0 / (seconds * kRate))) {}
    double Next() {
        const double v = level_;
        level_ *= factor_;
        return v;
    }

  private:
    double factor_;
    double level_ = 1;
};

// Additive tone: partial k (1-based) at k*f with amplitude amps[k-1]; partials above 9 kHz are
// left out. `brightDecay` > 0 makes the upper partials die away faster (plucked, struck).
inline void Tone(Track& out, double start, double hold, double freq, double gain,
                 const Envelope& env, const std::vector<double>& amps, double vibratoHz = 0,
                 double vibratoDepth = 0, double brightDecay = 0) {
    const long long first = Track::At(start);
    const long long n = Track::At(env.Length(hold));
    EnvelopeRun level(env, hold);
    std::vector<Decay> bright;
    size_t partials = 0;
    for (size_t k = 0; k < amps.size() && (k + 1) * freq <= 9000; ++k) {
        ++partials;
        bright.emplace_back(brightDecay > 0 && k > 0 ? brightDecay / static_cast<double>(k + 1)
                                                     : 1e9);
    }
    double phase = 0;
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vib = vibratoDepth > 0 && t > 0.15 ? 1 + vibratoDepth * Sin(vibratoHz * t) : 1;
        phase += freq * vib / kRate;
        double s = 0;
        for (size_t k = 0; k < partials; ++k)
            s += amps[k] * bright[k].Next() * Sin(phase * static_cast<double>(k + 1));
        out.Add(first + i, gain * level.Next() * s);
    }
}

// A struck-metal sound: inharmonic partials, each with its own decay.
struct Partial {
    double ratio, amp, decay;
};
inline void Strike(Track& out, double start, double freq, double gain,
                   const std::vector<Partial>& partials, double seconds) {
    const long long first = Track::At(start);
    const long long n = Track::At(seconds);
    std::vector<Decay> decays;
    for (const auto& p : partials) decays.emplace_back(p.decay);
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = t < 0.001 ? t / 0.001 : 1;
        double s = 0;
        for (size_t k = 0; k < partials.size(); ++k)
            s += partials[k].amp * decays[k].Next() * Sin(freq * partials[k].ratio * t);
        out.Add(first + i, gain * attack * s);
    }
}

// A sine whose pitch glides exponentially from `from` to `to` (time constant `glide`) while its
// level decays with `decay`: kicks, thuds, punches.
inline void Thump(Track& out, double start, double from, double to, double glide, double decay,
                  double gain, double seconds) {
    const long long first = Track::At(start);
    const long long n = Track::At(seconds);
    Decay pitch(glide), level(decay);
    double phase = 0;
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += (to + (from - to) * pitch.Next()) / kRate;
        const double attack = t < 0.002 ? t / 0.002 : 1;
        out.Add(first + i, gain * attack * level.Next() * Sin(phase));
    }
}

// Filtered noise burst: one-pole low-pass with coefficient `lp` (0..1, 1 = open), optionally
// high-passed by subtracting a slower low-pass with coefficient `hp`.
inline void NoiseBurst(Track& out, double start, double decay, double gain, double seconds,
                       double lp, double hp, uint32_t seed, double attackSeconds = 0.001) {
    Noise noise(seed);
    const long long first = Track::At(start);
    const long long n = Track::At(seconds);
    Decay level(decay);
    double low = 0, slow = 0;
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += lp * (noise.Next() - low);
        slow += hp * (low - slow);
        const double v = hp > 0 ? low - slow : low;
        const double attack = t < attackSeconds ? t / attackSeconds : 1;
        out.Add(first + i, gain * attack * level.Next() * v);
    }
}

// One line of music: "E5:1 G5:0.5 r:0.5 ..." (note or rest, then its length in beats; "|" is
// ignored and only marks bars for the reader).
struct NoteEvent {
    int midi;  // -1 for a rest
    double beat, beats;
};
inline std::vector<NoteEvent> ParseLine(std::string_view text, double startBeat = 0) {
    std::vector<NoteEvent> out;
    double beat = startBeat;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
        std::string_view token = text.substr(i, j - i);
        const size_t colon = token.find(':');
        if (colon == std::string_view::npos)
            throw std::invalid_argument("token without length: " + std::string(token));
        const std::string_view what = token.substr(0, colon);
        const double beats = std::stod(std::string(token.substr(colon + 1)));
        out.push_back({what == "r" ? -1 : ParseNote(what), beat, beats});
        beat += beats;
        i = j;
    }
    return out;
}

// Drives the track into a smooth cubic saturation: loud transients are rounded off so that the
// whole mix can sit louder (what a battle theme wants). `drive` is the gain before saturation
// once the track's peak is at 1.
inline void Saturate(Track& track, double drive) {
    double max = 0;
    for (size_t i = 0; i < track.size(); ++i) max = std::max(max, std::fabs(track[i]));
    if (max <= 0) return;
    for (size_t i = 0; i < track.size(); ++i) {
        const double x = track[i] / max * drive;
        track[i] = x >= 1 ? 1 : x <= -1 ? -1 : 1.5 * x - 0.5 * x * x * x;
    }
}

// Scales to `peak` and converts to 16-bit samples, fading the ends in and out over `fadeIn` and
// `fadeOut` seconds so that a clip starts and ends at rest.
inline std::vector<int16_t> Finish(const Track& track, double peak, double fadeIn, double fadeOut) {
    double max = 0;
    for (size_t i = 0; i < track.size(); ++i) max = std::max(max, std::fabs(track[i]));
    const double scale = max > 0 ? peak / max : 0;
    const size_t n = track.size();
    const double inN = fadeIn * kRate, outN = fadeOut * kRate;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double v = track[i] * scale;
        if (static_cast<double>(i) < inN) v *= static_cast<double>(i) / inN;
        const double fromEnd = static_cast<double>(n - 1 - i);
        if (fromEnd < outN) v *= fromEnd / outN;
        v = std::floor(v * 32767.0 + 0.5);
        out[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
    }
    return out;
}

}  // namespace audiogen
