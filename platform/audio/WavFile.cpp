/*
 * Finds the format and samples in a WAV file's chunks, converts samples to floats and writes
 * 16-bit files. ReadWavFormat makes all the checks and DecodeWav starts from its result, so the
 * two refuse the same input and decoding stays within the range already checked. Numbers are
 * assembled byte by byte in little-endian order, which makes the code independent of the machine's
 * byte order and alignment.
 */
#include "platform/audio/WavFile.h"

#include <cstring>

namespace gd {
namespace {

uint32_t U32(const unsigned char* p) {
    // The bytes 44 AC 00 00 (hex) give 0x0000AC44, which is 44100.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xfffe;

}  // namespace

std::optional<WavFormat> ReadWavFormat(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // The length test comes first because the comparisons read up to byte 12. The size stored in
    // the RIFF header is not consulted.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* pcm = nullptr;
    size_t pcmSize = 0;
    size_t pos = 12;
    // A whole 8-byte chunk header must remain, which also keeps `size - body` below from wrapping
    // under zero.
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        const size_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available) {
                error = "truncated fmt chunk";
                return std::nullopt;
            }
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            bits = U16(data + body + 14);
            // The extensible format stores the real format code in the first two bytes of its
            // sub-format field, at offset 24, hence the 26 bytes needed. A shorter chunk keeps
            // 0xfffe and is refused further down.
            if (format == kFormatExtensible && chunkSize >= 26) format = U16(data + body + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A writer that never patched the size leaves it too large: take what is there.
            pcm = data + body;
            pcmSize = chunkSize > available ? available : chunkSize;
            // The search ends at the samples, so the fmt chunk has to come before them; a file
            // with the two swapped is refused for having no fmt chunk.
            break;
        }
        if (chunkSize > available) break;
        // Chunks are padded to an even length and the size does not count the pad byte: a 5-byte
        // chunk with its body at 20 is followed by one at 26.
        pos = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return std::nullopt;
    }
    if (!pcm) {
        error = "no data chunk";
        return std::nullopt;
    }
    const bool intPcm =
        format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatPcm = format == kFormatFloat && bits == 32;
    if (!intPcm && !floatPcm) {
        error = "unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(bits) + " bits";
        return std::nullopt;
    }
    // Has to come before the frame size is used as a divisor, as zero channels would make it 0.
    if (channels == 0 || rate == 0) {
        error = "zero channels or sample rate";
        return std::nullopt;
    }
    WavFormat f;
    f.sampleRate = static_cast<int>(rate);
    f.channels = channels;
    f.bitsPerSample = bits;
    f.isFloat = floatPcm;
    f.dataOffset = static_cast<size_t>(pcm - data);
    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // Cuts off a partial last frame: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000.
    f.dataBytes = (pcmSize / frameBytes) * frameBytes;
    return f;
}

std::optional<WavData> DecodeWav(std::string_view bytes, std::string& error) {
    const auto f = ReadWavFormat(bytes, error);
    if (!f) return std::nullopt;
    const unsigned char* pcm = reinterpret_cast<const unsigned char*>(bytes.data()) + f->dataOffset;
    const int bits = f->bitsPerSample;
    const bool floatPcm = f->isFloat;
    WavData wav;
    wav.sampleRate = f->sampleRate;
    wav.channels = f->channels;
    wav.bitsPerSample = bits;
    const size_t step = static_cast<size_t>(bits / 8);
    // Counts single samples across all channels, not frames.
    const size_t count = f->dataBytes / step;
    wav.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = pcm + i * step;
        float v = 0;
        if (floatPcm) {
            uint32_t raw = U32(p);
            std::memcpy(&v, &raw, 4);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992.
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(p)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word, so shifting back down by 8 copies the
            // sign: FF FF FF (hex) gives -1, not 16777215.
            int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                             static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24) >>
                        8;
            v = static_cast<float>(s / 8388608.0);
        } else {
            // Divided as a double because a float cannot hold every 32-bit integer exactly;
            // rounding happens once, at the end.
            v = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
        }
        wav.samples[i] = v;
    }
    return wav;
}

std::string EncodeWav16(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus the
    // samples. For 100 stereo frames that is 36 + 400 = 436, in a file of 444 bytes.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100.
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace gd
