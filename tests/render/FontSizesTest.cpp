// Fonts at many sizes: one opening per face however many sizes are used, and a face switched
// between sizes measuring and drawing exactly as one opened at that size.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Fonts.h"

namespace {

struct Sample {
    const char* font;
    const char* text;
};
// Every face the built-in styles use: both Latin faces and the three variants of both CJK
// weights, in the shipped cuts (the characters are the shipped text's, so that none falls back
// to the system's fonts).
const std::vector<Sample> kSamples = {
    {"default", "Gear Duel: AVATAR, Wo, fi 123!"}, {"bold", "Gear Duel: AVATAR, Wo, fi 123!"},
    {"default", "ギアデュエル、たたかう。設定"},   {"bold", "ギアデュエル、たたかう。設定"},
    {"default", "기어 듀얼 설정 싸우기"},          {"bold", "기어 듀얼 설정 싸우기"},
    {"default", "装备对决，开战！设置"},           {"bold", "装备对决，开战！设置"},
};

// Every face's glyphs of a sample, at a size, and the line's metrics.
struct Measured {
    std::vector<float> x;
    std::vector<int> faces;
    float width = 0, height = 0, ascent = 0;
    std::vector<std::string> wrapped;
    bool operator==(const Measured&) const = default;
};
Measured MeasureSample(const Sample& s, int size) {
    const gd::TextStyle style{s.font, size};
    const gd::LineLayout l = gd::Fonts::Layout(style, s.text);
    Measured m;
    for (const gd::LaidGlyph& g : l.glyphs) {
        m.x.push_back(g.x);
        m.faces.push_back(g.face);
    }
    m.width = l.width;
    m.height = gd::Fonts::LineHeight(style);
    m.ascent = gd::Fonts::Ascent(style);
    m.wrapped = gd::Fonts::Wrap(style, s.text, l.width * 0.4f);
    return m;
}

// Measures, wraps and opens each face of every sample at every size from 8 to 120.
void UseEverySize() {
    for (int size = 8; size <= 120; ++size)
        for (const Sample& s : kSamples) {
            const gd::TextStyle style{s.font, size};
            for (const gd::LaidGlyph& g : gd::Fonts::Layout(style, s.text).glyphs)
                ASSERT_NE(gd::Fonts::Open(g.face, size * 3 / 4), nullptr);
            gd::Fonts::Wrap(style, s.text, size * 3.0f);
        }
}

TEST(FontSizes, OneOpeningPerFaceWhateverTheSizes) {
    gd::Fonts::CloseAll();
    std::set<int> faces;
    for (const Sample& s : kSamples)
        for (const gd::LaidGlyph& g : gd::Fonts::Layout({s.font, 32}, s.text).glyphs)
            faces.insert(g.face);
    const int atOneSize = gd::Fonts::OpenFontCount();
    // Two Latin faces and three CJK variants in each of two collections.
    EXPECT_GE(static_cast<int>(faces.size()), 8);
    EXPECT_LE(atOneSize, 8);
    UseEverySize();
    EXPECT_EQ(gd::Fonts::OpenFontCount(), atOneSize);
    gd::Fonts::CloseAll();
    EXPECT_EQ(gd::Fonts::OpenFontCount(), 0);
}

TEST(FontSizes, LayoutAtASizeIsTheSameBeforeAndAfterOtherSizes) {
    const std::vector<int> sizes = {9, 24, 32, 48, 77, 120};
    std::vector<Measured> first;
    gd::Fonts::CloseAll();
    for (int size : sizes)
        for (const Sample& s : kSamples) first.push_back(MeasureSample(s, size));
    // Forget the cached advances and line metrics, so that the second pass reads them from faces
    // that were switched through every other size on the way.
    gd::Fonts::CloseAll();
    UseEverySize();
    size_t i = 0;
    for (int size : {120, 9, 77, 24, 48, 32}) {
        const size_t at =
            static_cast<size_t>(std::find(sizes.begin(), sizes.end(), size) - sizes.begin());
        for (size_t k = 0; k < kSamples.size(); ++k, ++i)
            EXPECT_EQ(MeasureSample(kSamples[k], size), first[at * kSamples.size() + k])
                << kSamples[k].font << " " << kSamples[k].text << " at " << size;
    }
    EXPECT_EQ(i, first.size());
}

// "path#index" of a face, opened on its own at a size.
TTF_Font* OpenAlone(int face, int size) {
    const std::string name = gd::Fonts::FaceName(face);
    const size_t hash = name.rfind('#');
    return TTF_OpenFontIndex(name.substr(0, hash).c_str(), size, std::stol(name.substr(hash + 1)));
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return a == b;
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

TEST(FontSizes, ASwitchedFaceMeasuresAndDrawsAsOneOpenedAtItsSize) {
    gd::Fonts::CloseAll();
    std::vector<std::pair<int, std::u32string>> faces;  // each face with characters it draws
    for (const Sample& s : kSamples)
        for (const gd::LaidGlyph& g : gd::Fonts::Layout({s.font, 40}, s.text).glyphs) {
            auto it = std::find_if(faces.begin(), faces.end(),
                                   [&](const auto& f) { return f.first == g.face; });
            if (it == faces.end()) it = faces.insert(faces.end(), {g.face, {}});
            it->second += g.codepoint;
        }
    for (int size : {11, 40, 96})
        for (const auto& [face, chars] : faces) {
            // Through sizes above and below first.
            ASSERT_NE(gd::Fonts::Open(face, size + 37), nullptr);
            ASSERT_NE(gd::Fonts::Open(face, size / 2 + 1), nullptr);
            TTF_Font* alone = OpenAlone(face, size);
            ASSERT_NE(alone, nullptr) << gd::Fonts::FaceName(face);
            TTF_Font* shared = gd::Fonts::Open(face, size);
            ASSERT_NE(shared, nullptr);
            const std::string where = gd::Fonts::FaceName(face) + " at " + std::to_string(size);
            EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(alone)) << where;
            EXPECT_EQ(TTF_FontAscent(shared), TTF_FontAscent(alone)) << where;
            EXPECT_EQ(TTF_FontDescent(shared), TTF_FontDescent(alone)) << where;
            EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(alone)) << where;
            char32_t prev = 0;
            for (char32_t c : chars) {
                int a[5] = {}, b[5] = {};
                ASSERT_EQ(TTF_GlyphMetrics32(shared, c, &a[0], &a[1], &a[2], &a[3], &a[4]), 0);
                ASSERT_EQ(TTF_GlyphMetrics32(alone, c, &b[0], &b[1], &b[2], &b[3], &b[4]), 0);
                EXPECT_TRUE(std::equal(a, a + 5, b)) << where << " U+" << static_cast<unsigned>(c);
                if (prev) {
                    EXPECT_EQ(TTF_GetFontKerningSizeGlyphs32(shared, prev, c),
                              TTF_GetFontKerningSizeGlyphs32(alone, prev, c))
                        << where;
                }
                SDL_Surface* sa = TTF_RenderGlyph32_Blended(shared, c, {255, 255, 255, 255});
                SDL_Surface* sb = TTF_RenderGlyph32_Blended(alone, c, {255, 255, 255, 255});
                EXPECT_TRUE(SamePixels(sa, sb)) << where << " U+" << static_cast<unsigned>(c);
                SDL_FreeSurface(sa);
                SDL_FreeSurface(sb);
                prev = c;
            }
            TTF_CloseFont(alone);
        }
    gd::Fonts::CloseAll();
}

}  // namespace
