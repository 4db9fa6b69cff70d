#pragma once
// RIFF/WAVE reading and writing. Reading accepts integer PCM of 8, 16, 24 or 32 bits and 32-bit
// float, any rate and channel count; writing produces 16-bit PCM, the format our clips ship in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gd {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    // Interleaved samples scaled to -1..1.
    std::vector<float> samples;

    long long frames() const {
        return channels > 0 ? static_cast<long long>(samples.size()) / channels : 0;
    }
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

// What a WAV file holds, read from its header alone: its samples stay where they are.
struct WavFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    size_t dataOffset = 0;  // where the samples start in the file's bytes
    size_t dataBytes = 0;   // whole frames only

    long long frames() const {
        const size_t frameBytes = static_cast<size_t>(bitsPerSample / 8) * channels;
        return frameBytes > 0 ? static_cast<long long>(dataBytes / frameBytes) : 0;
    }
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

// Checks a WAV file and reads its format without decoding it; the same refusals as DecodeWav.
std::optional<WavFormat> ReadWavFormat(std::string_view bytes, std::string& error);

// Decodes a whole WAV file; on failure returns nullopt and says why in `error`.
std::optional<WavData> DecodeWav(std::string_view bytes, std::string& error);

// Encodes 16-bit PCM from interleaved 16-bit samples.
std::string EncodeWav16(const std::vector<int16_t>& samples, int sampleRate, int channels);

}  // namespace gd
