/*
 * Feeds the picture decoder small files made on the spot, one that is within its limits and
 * several that must be refused. Each refusal has to return null and leave a reason in the error
 * string.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/render/PictureDecoder.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

// The folder is static and shared by all calls, so the size goes into the file name to keep
// pictures apart.
std::vector<uint8_t> PngOf(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    static const gdtest::TempDir dir("gd-decoder");
    const std::string path =
        (dir / ("decoder-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PictureDecoder, DecodesWithinItsLimitsAndRefusesTheRestBeforeDecoding) {
    std::string error;
    auto ok = PngOf(64, 32);
    SDL_Surface* s = gd::PictureDecoder::Decode(ok, {}, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, 64);
    SDL_FreeSurface(s);

    struct Case {
        std::vector<uint8_t> bytes;
        gd::PictureLimits limits;
        std::string why;
    };
    // A PNG stores its width big-endian in bytes 16 to 19, so 00 01 00 00 reads as 65536. The
    // height after it stays 8, hence "65536x8" in the expected reason.
    auto huge = PngOf(8, 8);
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00,
    huge[19] = 0x00;  // declares 65536 pixels wide
    const std::vector<Case> refused = {
        {ok, {100, 4096, 4096}, "larger than 100 bytes"},
        {PngOf(64, 32), {4u << 20, 32, 32}, "64x32 pixels is outside 32x32"},
        {huge, {}, "65536x8 pixels"},
        {{'<', 's', 'v', 'g', '>'}, {}, "not a PNG or JPEG"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 2}, {}, "JPEG without a frame header"},
    };
    for (auto& c : refused) {
        // Cleared so that the previous case's reason cannot satisfy this one.
        error.clear();
        EXPECT_EQ(gd::PictureDecoder::Decode(c.bytes, c.limits, error), nullptr) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    auto truncated = PngOf(16, 16);
    truncated.resize(truncated.size() / 2);
    EXPECT_EQ(gd::PictureDecoder::Decode(truncated, {}, error), nullptr);
}

}  // namespace
}  // namespace gdtest
