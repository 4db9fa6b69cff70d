#include "platform/render/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/render/Fonts.h"

namespace gd {
namespace {
constexpr int kPadding = 1;  // keeps linear filtering from reading a neighbour's pixels
}

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

GlyphAtlas::~GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    for (auto& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    pages_.clear();
    glyphs_.clear();
}

void GlyphAtlas::Trim() {
    if (static_cast<int>(pages_.size()) > kMaxPages) Clear();
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.shelfX + w + kPadding > kPageSize) {  // next shelf
                p.shelfY += p.shelfHeight;
                p.shelfX = 0;
                p.shelfHeight = 0;
            }
            if (p.shelfY + h + kPadding <= kPageSize) {
                page = static_cast<int>(pages_.size()) - 1;
                x = p.shelfX;
                y = p.shelfY;
                p.shelfX += w + kPadding;
                p.shelfHeight = std::max(p.shelfHeight, h + kPadding);
                return true;
            }
        }
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (!t) {
            Debug::LogError(std::string("cannot create a glyph atlas page: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // Start transparent: padding pixels are sampled at glyph edges.
        std::vector<Uint32> clear(static_cast<size_t>(kPageSize) * kPageSize, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), kPageSize * 4);
        pages_.push_back({t, 0, 0, 0});
    }
    return false;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(int face, int pixelSize, char32_t codepoint) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const unsigned long long key = (static_cast<unsigned long long>(face) << 40) |
                                   (static_cast<unsigned long long>(pixelSize) << 21) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[key];  // stays empty when anything below fails: it is not retried

    TTF_Font* font = Fonts::Open(face, pixelSize);
    if (!font) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return g;

    // The surface starts at min(pen, ink) horizontally and at the ascent line vertically; keep
    // only the inked box.
    SDL_LockSurface(s);
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page = 0, px = 0, py = 0;
        if (Place(w, h, page, px, py)) {
            const SDL_Rect dst{px, py, w, h};
            SDL_UpdateTexture(pages_[static_cast<size_t>(page)].texture, &dst,
                              static_cast<const Uint8*>(s->pixels) + y0 * s->pitch + x0 * 4,
                              s->pitch);
            g.page = pages_[static_cast<size_t>(page)].texture;
            constexpr float inv = 1.0f / kPageSize;
            g.uv = {px * inv, py * inv, w * inv, h * inv};
            g.src = {px, py, w, h};
            g.left = static_cast<float>(std::min(0, minx) + x0);
            g.top = static_cast<float>(y0 - TTF_FontAscent(font));
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

}  // namespace gd
