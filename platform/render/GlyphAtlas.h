#pragma once
// Glyph bitmaps of our own, packed into atlas textures of one renderer. SDL_ttf's own cache
// keeps only a few hundred glyphs per font, far too few for a screen of CJK text; here every
// (face, pixel size, character, outline) is rasterised once and stays until the atlas is reset.
// An outlined glyph is the glyph grown by the outline's radius (a disc, soft at its edge), so an
// outline is one more quad per glyph rather than copies of the text shifted around it.
//
// TextRuns bakes whole runs of text into textures of their own for the software renderer, where
// each copy is a call and a blit: a label becomes one copy (two with its outline).
#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Fonts.h"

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
        // The same coverage kept in memory (width x height, row by row), for baking runs.
        std::vector<Uint8> alpha;
        bool placed = false;  // put into a page (or tried to)
    };

    explicit GlyphAtlas(SDL_Renderer* renderer);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a Fonts face at a pixel size, rasterised on first use; with `outline` > 0
    // (quarter pixels, up to kMaxOutline) its outline: the glyph grown by that radius. Never
    // null. Unless `paged`, only its coverage is needed and it is put into no page (yet).
    const Glyph& Find(int face, int pixelSize, char32_t codepoint, int outline = 0,
                      bool paged = true);
    // Called between frames: when the atlas has outgrown its budget (its pages, or the coverage
    // it keeps in memory) it starts afresh (textures of the frame just drawn are no longer
    // referenced then).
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
    // Wider outlines are drawn this wide (16 pixels).
    static constexpr int kMaxOutline = 64;
    // The coverage kept in memory, a byte a pixel: half the pages' size (2 MB).
    static constexpr size_t kMaxAlphaBytes = size_t{kPageSize} * kPageSize * kMaxPages * 2;

  private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    // Puts `g.alpha` into a page and fills in where it went.
    void Upload(Glyph& g);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    std::unordered_map<unsigned long long, Glyph> glyphs_;
    size_t alphaBytes_ = 0;
};

// Runs of text baked into one texture each: white, with the run's coverage in alpha, so that
// its colour and fades are the copy's colour and alpha modulation and never make a new bake.
// A run is keyed by its text, style, pixel size, advance scale and outline; runs not drawn for
// a while, and the least recently drawn ones past the budget, are let go between frames.
class TextRuns {
  public:
    struct Run {
        SDL_Texture* texture = nullptr;  // null: nothing inked
        // The texture's top-left corner from the run's pen origin on the baseline (y down).
        int left = 0, top = 0, width = 0, height = 0;
    };

    TextRuns(SDL_Renderer* renderer, GlyphAtlas& glyphs) : renderer_(renderer), glyphs_(glyphs) {}
    ~TextRuns();
    TextRuns(const TextRuns&) = delete;
    TextRuns& operator=(const TextRuns&) = delete;

    // The run drawn with `pixelSize` glyphs, its pen advancing `advanceScale` pixels per unit of
    // the style, its outline `outline` quarter pixels (0: the face). Baked on first use, unless
    // this frame has baked its share already: then null, and the caller draws glyph by glyph.
    const Run* Find(std::string_view text, const TextStyle& style, int pixelSize,
                    float advanceScale, int outline);
    // Between frames: lets go of runs past their time or the budget.
    void Trim();
    // After a frame that showed a new screen: the runs it did not draw were the old screen's.
    void LeaveOldScreen();
    void Clear();

    size_t bytes() const { return bytes_; }
    size_t runCount() const { return runs_.size(); }
    // Runs baked since the cache was made.
    long long baked() const { return baked_; }

    // About four times what the home screen's runs take (445 kB at 720x1280).
    static constexpr size_t kBudget = 2u << 20;
    // A run not drawn for this many frames goes (ten seconds at 30 frames a second).
    static constexpr int kIdleFrames = 300;
    // Pixels baked in one frame at most; the rest of a frame's new runs draw glyph by glyph
    // (and are baked in the next frames), so that a frame of new text, or a scale tween, which
    // makes new runs every frame, waits on no more than this.
    static constexpr int kBakePixelsPerFrame = 540 * 960 / 4;

  private:
    struct Entry {
        std::string key;
        Run run;
        long long lastFrame = 0;
    };
    bool Bake(std::string_view text, const TextStyle& style, int pixelSize, float advanceScale,
              int outline, Run& out);
    void Erase(std::list<Entry>::iterator it);

    SDL_Renderer* renderer_;
    GlyphAtlas& glyphs_;
    std::list<Entry> lru_;  // most recently drawn first
    std::unordered_map<std::string, std::list<Entry>::iterator> runs_;
    std::string key_;
    std::vector<Uint8> coverage_;
    size_t bytes_ = 0;
    long long frame_ = 0;
    long long baked_ = 0;
    int bakedPixels_ = 0;
};

}  // namespace gd
