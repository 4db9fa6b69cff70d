#pragma once
// Helpers of the render tests: a headless display over the test pictures, hand-built draw
// commands, and pixel reading in reference units.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/ContentPaths.h"
#include "platform/render/Display.h"
#include "platform/render/DrawList.h"
#include "platform/render/Fonts.h"
#include "support/EngineFixture.h"

namespace rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool Near(Rgba o, int tolerance = 12) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

inline Rgba PixelAt(SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint8 r, g, b, a;
    SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Pixels of `s` inside `r` (output pixels) for which `pred` holds.
inline int CountIf(SDL_Surface* s, SDL_Rect r, const std::function<bool(Rgba)>& pred) {
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(s->h, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(s->w, r.x + r.w); ++x)
            if (pred(PixelAt(s, x, y))) ++n;
    return n;
}

inline Rgba ToRgba(gd::Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f), 255};
}

// A rectangle in reference units as two triangles; uv with v counted from the picture's top.
inline gd::DrawCommand Quad(gd::Rect r, gd::Color c, std::string texture = "",
                            gd::Rect uv = {0, 0, 1, 1}) {
    gd::DrawCommand cmd;
    cmd.texture = std::move(texture);
    cmd.vertices = {{{r.x, r.y}, {uv.x, uv.y + uv.height}, c},
                    {{r.x + r.width, r.y}, {uv.x + uv.width, uv.y + uv.height}, c},
                    {{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y}, c},
                    {{r.x, r.y + r.height}, {uv.x, uv.y}, c}};
    cmd.indices = {0, 1, 2, 0, 2, 3};
    return cmd;
}

// One line of text whose box is what Fonts measured, its top-left corner at `topLeft`.
inline gd::DrawCommand TextLine(std::string text, gd::TextStyle style, gd::Vector2 topLeft,
                                gd::Color c) {
    const gd::Vector2 size = gd::Fonts::Measure(style, text);
    gd::DrawCommand cmd = Quad({topLeft.x, topLeft.y - size.y, size.x, size.y}, c);
    cmd.text = std::move(text);
    cmd.textStyle = std::move(style);
    return cmd;
}

// Content from tests/render/fixtures, restored afterwards.
class FixtureContent {
  public:
    FixtureContent()
        : authored_(gd::ContentPaths::authoredRoot()),
          generated_(gd::ContentPaths::generatedRoot()) {
        gd::ContentPaths::authoredRoot(GD_TEST_DATA_DIR "/render/fixtures");
        gd::ContentPaths::generatedRoot("");
    }
    ~FixtureContent() {
        gd::ContentPaths::authoredRoot(authored_);
        gd::ContentPaths::generatedRoot(generated_);
    }

  private:
    std::string authored_, generated_;
};

// A headless display (720x1280 unless told) on the engine fixture's host.
class RenderTest : public gdtest::EngineTest {
  protected:
    RenderTest() { gd::DrawSources::Clear(); }
    ~RenderTest() override {
        display.reset();
        gd::DrawSources::Clear();
    }

    void OpenDisplay(int w = 0, int h = 0) {
        gd::DisplaySettings s;
        s.headless = true;
        s.width = w;
        s.height = h;
        std::string error;
        display = gd::Display::Open(s, error);
        ASSERT_TRUE(display) << error;
    }

    // Draws the list and reads it back.
    gd::SurfacePtr Shot(const gd::DrawList& list) {
        display->Draw(list);
        return display->Capture();
    }

    // Output pixel rectangle of a reference rectangle.
    SDL_Rect Pixels(gd::Rect r) const {
        const gd::Vector2 tl = display->renderer().ToPixels({r.x, r.y + r.height});
        const gd::Vector2 br = display->renderer().ToPixels({r.x + r.width, r.y});
        return {static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                static_cast<int>(std::lround(br.x - tl.x)),
                static_cast<int>(std::lround(br.y - tl.y))};
    }
    Rgba At(SDL_Surface* s, gd::Vector2 reference) const {
        const gd::Vector2 p = display->renderer().ToPixels(reference);
        return PixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y));
    }

    FixtureContent content;
    std::unique_ptr<gd::Display> display;
};

}  // namespace rendertest
