#pragma once
// Glyph bitmaps of our own, packed into atlas textures of one renderer. SDL_ttf's own cache
// keeps only a few hundred glyphs per font, far too few for a screen of CJK text; here every
// (face, pixel size, character) is rasterised once and stays until the atlas is reset.
#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace gd {

class GlyphAtlas {
  public:
    struct Glyph {
        SDL_Texture* page = nullptr;  // null: nothing to draw (a space, or no font)
        SDL_FRect uv{};               // within the page, 0..1, top-left origin
        SDL_Rect src{};               // the same in texels
        // The inked box in pixels at the rasterised size: left edge from the pen, top edge from
        // the baseline (y down, so negative above it).
        float left = 0, top = 0, width = 0, height = 0;
    };

    explicit GlyphAtlas(SDL_Renderer* renderer);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a Fonts face at a pixel size, rasterised on first use. Never null.
    const Glyph& Find(int face, int pixelSize, char32_t codepoint);
    // Called between frames: when the atlas has outgrown its budget it starts afresh (textures
    // of the frame just drawn are no longer referenced then).
    void Trim();
    void Clear();

    int pageCount() const { return static_cast<int>(pages_.size()); }
    size_t glyphCount() const { return glyphs_.size(); }

    // Small pages: a screen's text fills one or two, and each takes its whole size in memory
    // as soon as it exists. Past kMaxPages (4 MB) the atlas starts afresh.
    static constexpr int kPageSize = 512;
    static constexpr int kMaxPages = 4;
    // Larger text is rasterised at this size and scaled.
    static constexpr int kMaxPixelSize = 256;

  private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    std::unordered_map<unsigned long long, Glyph> glyphs_;
};

}  // namespace gd
