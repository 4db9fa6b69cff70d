// The clips the game ships: each decodes, has its recipe's length, is audible without clipping,
// loops join at rest, all of them stay small, and the generator reproduces them byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/audio/MusicConfig.h"
#include "framework/audio/SoundConfig.h"
#include "platform/assets/ContentPaths.h"
#include "platform/audio/WavFile.h"
#include "tools/audio-gen/Recipes.h"

namespace {

struct Level {
    double peak = 0, rms = 0;
};
// Expects at least one sample. With none, the mean is 0 / 0 and rms is NaN, which fails a
// greater-than check.
Level Measure(const gd::WavData& wav) {
    Level l;
    double sum = 0;
    for (float s : wav.samples) {
        l.peak = std::max(l.peak, static_cast<double>(std::fabs(s)));
        // Squares are summed in double, since a float total would lose small terms over a loop of
        // many seconds.
        sum += static_cast<double>(s) * s;
    }
    l.rms = std::sqrt(sum / static_cast<double>(wav.samples.size()));
    return l;
}

TEST(ShippedClipsTest, EveryNamedClipHasARecipe) {
    std::vector<std::string> names = {LW::MusicConfig::BGmain, LW::MusicConfig::BGBattle};
    for (const auto* n :
         {&LW::SoundConfig::equip, &LW::SoundConfig::drop, &LW::SoundConfig::click,
          &LW::SoundConfig::win, &LW::SoundConfig::lose, &LW::SoundConfig::countdown,
          &LW::SoundConfig::hit, &LW::SoundConfig::withstand, &LW::SoundConfig::kick,
          &LW::SoundConfig::dump})
        names.push_back(*n);
    for (const auto& name : names) {
        // Music and effects live in different folders, so the name decides the prefix. The joined
        // path must equal a recipe's path exactly.
        const bool music = name == LW::MusicConfig::BGmain || name == LW::MusicConfig::BGBattle;
        const std::string path = (music ? "Bundle/Music/Audio/" : "Bundle/Music/Sound/") + name;
        bool found = false;
        for (const auto& r : audiogen::Recipes()) found |= r.path == path;
        EXPECT_TRUE(found) << path;
    }
}

TEST(ShippedClipsTest, DecodeToTheirRecipeLengthAudibleAndUnclipped) {
    size_t totalBytes = 0;
    for (const auto& recipe : audiogen::Recipes()) {
        SCOPED_TRACE(recipe.path);
        auto bytes = gd::ContentPaths::ReadText(recipe.path);
        // The bytes are dereferenced below, so a missing clip ends the test here instead of being
        // counted and skipped.
        ASSERT_TRUE(bytes) << "missing";
        totalBytes += bytes->size();
        std::string error;
        auto wav = gd::DecodeWav(*bytes, error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->sampleRate, audiogen::kRate);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bitsPerSample, 16);
        // The expected count comes from the generator's own conversion of seconds to samples, so
        // both sides round alike.
        EXPECT_EQ(wav->frames(), audiogen::Track::At(recipe.seconds));
        const Level level = Measure(*wav);
        // The peak shows only that one sample is loud; the rms check below also rejects a clip
        // that is a lone spike in silence.
        EXPECT_GT(level.peak, 0.3);
        EXPECT_LT(level.peak, 0.95) << "headroom: nothing clips";
        EXPECT_GT(level.rms, 0.05) << "not silent";
        // One-shot sounds skip these checks, as they never wrap from their end to their start.
        if (recipe.loop) {
            EXPECT_GE(wav->length(), 20.0);
            EXPECT_LE(wav->length(), 60.0);
            // The join: both ends at rest, and quiet just before the end so the wrap cannot click.
            EXPECT_LT(std::fabs(wav->samples.front()), 0.01f);
            EXPECT_LT(std::fabs(wav->samples.back()), 0.01f);
            const size_t tail = audiogen::kRate / 200;  // 5 ms
            float tailPeak = 0;
            // The index is unsigned, so the clip must hold at least `tail` samples; a loop of 20 s
            // or more does by far.
            for (size_t i = wav->samples.size() - tail; i < wav->samples.size(); ++i)
                tailPeak = std::max(tailPeak, std::fabs(wav->samples[i]));
            // Looser than the 0.01 allowed for the very last sample, which leaves room for a fade
            // still running out.
            EXPECT_LT(tailPeak, 0.05f);
        }
    }
    // The sum is of file sizes, headers included, against 4 MiB or 4194304 bytes.
    EXPECT_LT(totalBytes, 4u * 1024 * 1024);
}

TEST(ShippedClipsTest, GeneratorReproducesTheCommittedBytes) {
    for (const auto& recipe : audiogen::Recipes()) {
        auto committed = gd::ContentPaths::ReadText(recipe.path);
        ASSERT_TRUE(committed) << recipe.path;
        // Compared inside EXPECT_TRUE so that a mismatch prints the message and not two whole
        // binary files. The bytes include the WAV header, so a change to EncodeWav16's output
        // fails here just as a changed recipe does.
        EXPECT_TRUE(gd::EncodeWav16(recipe.render(), audiogen::kRate, 1) == *committed)
            << recipe.path << " differs from its recipe: run gearduel-audio-gen";
    }
}

}  // namespace
