// WAV decoding: the formats a clip may come in, and the files we refuse with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "support/TempDir.h"

namespace {

std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& pcm) {
    std::string fmt = Le(format, 2) + Le(channels, 2) + Le(rate, 4) +
                      Le(rate * channels * bits / 8, 4) + Le(channels * bits / 8, 2) + Le(bits, 2);
    std::string body = "WAVE" + std::string("fmt ") + Le(16, 4) + fmt + "LIST" + Le(4, 4) + "INFO" +
                       "data" + Le(static_cast<uint32_t>(pcm.size()), 4) + pcm;
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

struct FormatCase {
    const char* what;
    uint16_t format, channels, bits;
    std::string firstFrame;  // bytes of one frame whose first sample is full negative scale
    float expectedFirst;
};

TEST(WavFileTest, DecodesEveryPcmFormatToTheSameScale) {
    float minusOne = -1.0f;
    std::string f32(4, '\0');
    std::memcpy(f32.data(), &minusOne, 4);
    const FormatCase cases[] = {
        {"8-bit", 1, 1, 8, std::string(1, '\0'), -1.0f},
        {"16-bit", 1, 1, 16, Le(0x8000, 2), -1.0f},
        {"24-bit", 1, 1, 24, Le(0x800000, 3), -1.0f},
        {"32-bit", 1, 1, 32, Le(0x80000000u, 4), -1.0f},
        {"float", 3, 1, 32, f32, -1.0f},
        {"16-bit stereo", 1, 2, 16, Le(0x8000, 2) + Le(0, 2), -1.0f},
    };
    for (const auto& c : cases) {
        std::string pcm;
        for (int i = 0; i < 4410; ++i) pcm += c.firstFrame;  // 0.1 s at 44100 Hz
        std::string error;
        auto wav = gd::DecodeWav(Wav(c.format, c.channels, 44100, c.bits, pcm), error);
        ASSERT_TRUE(wav) << c.what << ": " << error;
        EXPECT_EQ(wav->channels, c.channels) << c.what;
        EXPECT_EQ(wav->frames(), 4410) << c.what;
        EXPECT_NEAR(wav->length(), 0.1, 1e-9) << c.what;
        EXPECT_FLOAT_EQ(wav->samples[0], c.expectedFirst) << c.what;
    }
}

TEST(WavFileTest, RefusesWhatItCannotPlayAndSaysWhy) {
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"hello", "not a RIFF/WAVE file"},
        {Wav(2, 1, 22050, 4, std::string(100, 'x')), "unsupported sample format 2"},
        {Wav(1, 0, 22050, 16, std::string(100, 'x')), "zero channels"},
        {"RIFF" + Le(4, 4) + "WAVE", "no fmt chunk"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gd::DecodeWav(c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A clip is checked from the header alone, with the same refusals.
        std::string headerError;
        EXPECT_FALSE(gd::ReadWavFormat(c.bytes, headerError));
        EXPECT_EQ(headerError, error);
        EXPECT_FALSE(gd::AudioClip::FromBytes("x.wav", c.bytes, headerError));
    }
    std::string error;
    EXPECT_FALSE(gd::AudioClip::Load("/nonexistent/dir/x.wav", error));
    EXPECT_NE(error.find("/nonexistent/dir/x.wav"), std::string::npos)
        << "the error names the file";
}

TEST(WavFileTest, TruncatedDataIsCutToWholeFrames) {
    std::string bytes = gd::EncodeWav16(std::vector<int16_t>(1000, 1000), 22050, 2);
    bytes.resize(bytes.size() - 3);  // the size field still claims the full length
    std::string error;
    auto wav = gd::DecodeWav(bytes, error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->frames(), 499);
    // The clip's length comes from its header and agrees with what decoding finds.
    auto clip = gd::AudioClip::FromBytes("cut.wav", bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 499);
    EXPECT_NEAR(clip->length(), 499 / 22050.0, 1e-12);
    EXPECT_EQ(clip->channels(), 2);
}

// A clip loaded from a file keeps only what its header says; its bytes are read again when an
// output needs them, and a file that went or changed since is refused, naming it.
TEST(WavFileTest, AClipFromAFileKeepsNoSamplesAndReadsThemWhenAsked) {
    const gdtest::TempDir dir("gd_clip");
    const std::string path = (dir / "clip.wav").string();
    const std::string bytes = gd::EncodeWav16(std::vector<int16_t>(22050, 1200), 22050, 1);
    auto write = [&](const std::string& b) { std::ofstream(path, std::ios::binary) << b; };
    write(bytes);
    std::string error;
    auto clip = gd::AudioClip::Load(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->heldBytes(), 0u);
    EXPECT_NEAR(clip->length(), 1.0, 1e-9);
    EXPECT_EQ(clip->ReadBytes(error), bytes);

    write(gd::EncodeWav16(std::vector<int16_t>(100, 1200), 22050, 1));
    EXPECT_TRUE(clip->ReadBytes(error).empty());
    EXPECT_NE(error.find(path), std::string::npos) << error;
    std::filesystem::remove(path);
    error.clear();
    EXPECT_TRUE(clip->ReadBytes(error).empty());
    EXPECT_NE(error.find(path), std::string::npos) << error;

    auto inMemory = gd::AudioClip::FromBytes("m.wav", bytes, error);
    ASSERT_TRUE(inMemory) << error;
    EXPECT_EQ(inMemory->heldBytes(), bytes.size());
    EXPECT_EQ(inMemory->ReadBytes(error), bytes);
}

}  // namespace
