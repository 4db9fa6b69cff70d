#include "platform/render/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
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
    alphaBytes_ = 0;
}

void GlyphAtlas::Trim() {
    if (static_cast<int>(pages_.size()) > kMaxPages || alphaBytes_ > kMaxAlphaBytes) Clear();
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

void GlyphAtlas::Upload(Glyph& g) {
    g.placed = true;  // tried once: a glyph too large for a page is not tried again
    const int w = static_cast<int>(g.width), h = static_cast<int>(g.height);
    int page = 0, px = 0, py = 0;
    if (w <= 0 || h <= 0 || !Place(w, h, page, px, py)) return;
    std::vector<Uint32> argb(g.alpha.size());
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = (Uint32{g.alpha[i]} << 24) | 0xFFFFFFu;
    const SDL_Rect dst{px, py, w, h};
    SDL_UpdateTexture(pages_[static_cast<size_t>(page)].texture, &dst, argb.data(), w * 4);
    g.page = pages_[static_cast<size_t>(page)].texture;
    constexpr float inv = 1.0f / kPageSize;
    g.uv = {px * inv, py * inv, w * inv, h * inv};
    g.src = dst;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(int face, int pixelSize, char32_t codepoint, int outline,
                                          bool paged) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    const unsigned long long key = (static_cast<unsigned long long>(outline) << 56) |
                                   (static_cast<unsigned long long>(face) << 40) |
                                   (static_cast<unsigned long long>(pixelSize) << 21) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        if (paged && !it->second.placed && !it->second.alpha.empty()) Upload(it->second);
        return it->second;
    }
    Glyph& g = glyphs_[key];  // stays empty when anything below fails: it is not retried

    if (outline > 0) {
        // The glyph grown by a disc of the outline's radius: each pixel takes the most of its
        // neighbours' coverage, weighed down over the last pixel of the radius so that the
        // edge stays soft. (The map's references survive the insertion of the glyph itself.)
        const Glyph& base = Find(face, pixelSize, codepoint, 0, false);
        if (base.alpha.empty()) return g;
        const float r = outline / 4.0f;
        const int pad = static_cast<int>(std::ceil(r + 0.5f));
        const int bw = static_cast<int>(base.width), bh = static_cast<int>(base.height);
        const int w = bw + 2 * pad, h = bh + 2 * pad;
        struct Tap {
            int offset;  // in the grown bitmap
            int weight;  // of 256
        };
        std::vector<Tap> disc;
        for (int dy = -pad; dy <= pad; ++dy)
            for (int dx = -pad; dx <= pad; ++dx) {
                const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                const int weight =
                    static_cast<int>(std::lround(std::clamp(r + 0.5f - d, 0.0f, 1.0f) * 256));
                if (weight > 0) disc.push_back({dy * w + dx, weight});
            }
        // Each inked pixel spreads its coverage over the disc around it. A solid pixel whose
        // neighbours are all solid spreads nothing its neighbours do not: the edge's pixels
        // cover its disc (the most glyph pixels of large bold text are such).
        std::vector<int> grown(static_cast<size_t>(w) * h, 0);
        auto at = [&](int x, int y) {
            return x < 0 || y < 0 || x >= bw || y >= bh
                       ? 0
                       : base.alpha[static_cast<size_t>(y) * bw + x];
        };
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const int a = at(x, y);
                if (a == 0) continue;
                int* centre = &grown[static_cast<size_t>(y + pad) * w + (x + pad)];
                if (a == 255 && at(x - 1, y - 1) == 255 && at(x, y - 1) == 255 &&
                    at(x + 1, y - 1) == 255 && at(x - 1, y) == 255 && at(x + 1, y) == 255 &&
                    at(x - 1, y + 1) == 255 && at(x, y + 1) == 255 && at(x + 1, y + 1) == 255) {
                    *centre = 255 * 256;
                    continue;
                }
                for (const Tap& t : disc)
                    centre[t.offset] = std::max(centre[t.offset], a * t.weight);
            }
        g.alpha.resize(grown.size());
        for (size_t i = 0; i < grown.size(); ++i)
            g.alpha[i] = static_cast<Uint8>((grown[i] + 128) >> 8);
        g.left = base.left - pad;
        g.top = base.top - pad;
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        alphaBytes_ += g.alpha.size();
        if (paged) Upload(g);
        return g;
    }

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
    auto row = [s](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    };
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (row(y)[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        g.alpha.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                g.alpha[static_cast<size_t>(y) * w + x] =
                    static_cast<Uint8>(row(y0 + y)[x0 + x] >> 24);
        g.left = static_cast<float>(std::min(0, minx) + x0);
        g.top = static_cast<float>(y0 - TTF_FontAscent(font));
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        alphaBytes_ += g.alpha.size();
        if (paged) Upload(g);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

TextRuns::~TextRuns() {
    Clear();
}

void TextRuns::Clear() {
    for (Entry& e : lru_)
        if (e.run.texture) SDL_DestroyTexture(e.run.texture);
    lru_.clear();
    runs_.clear();
    bytes_ = 0;
}

void TextRuns::Erase(std::list<Entry>::iterator it) {
    if (it->run.texture) SDL_DestroyTexture(it->run.texture);
    bytes_ -= static_cast<size_t>(it->run.width) * it->run.height * 4;
    runs_.erase(it->key);
    lru_.erase(it);
}

void TextRuns::Trim() {
    ++frame_;
    bakedPixels_ = 0;
    // Drawn runs move to the front, so the ones to let go are at the back. Those the last frame
    // drew stay even past the budget: a screen with more text than it would bake them again
    // every frame.
    while (!lru_.empty()) {
        const Entry& last = lru_.back();
        const bool idle = frame_ - last.lastFrame > kIdleFrames;
        const bool over = bytes_ > kBudget && last.lastFrame < frame_ - 1;
        if (!idle && !over) break;
        Erase(std::prev(lru_.end()));
    }
}

void TextRuns::LeaveOldScreen() {
    while (!lru_.empty() && lru_.back().lastFrame != frame_) Erase(std::prev(lru_.end()));
}

const TextRuns::Run* TextRuns::Find(std::string_view text, const TextStyle& style, int pixelSize,
                                    float advanceScale, int outline) {
    const int scale = static_cast<int>(std::lround(advanceScale * 4096));
    key_.assign(text);
    key_ += '\0';
    key_ += style.font;
    for (int v : {style.size, pixelSize, scale, outline}) {
        key_ += '\0';
        key_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    if (auto it = runs_.find(key_); it != runs_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->lastFrame = frame_;
        return &it->second->run;
    }
    if (bakedPixels_ >= kBakePixelsPerFrame) return nullptr;
    Run run;
    if (!Bake(text, style, pixelSize, scale / 4096.0f, outline, run)) return nullptr;
    ++baked_;
    bakedPixels_ += run.width * run.height;
    bytes_ += static_cast<size_t>(run.width) * run.height * 4;
    lru_.push_front({key_, run, frame_});
    runs_.emplace(key_, lru_.begin());
    return &lru_.front().run;
}

bool TextRuns::Bake(std::string_view text, const TextStyle& style, int pixelSize,
                    float advanceScale, int outline, Run& out) {
    const LineLayout layout = Fonts::Layout(style, text);
    const float size = static_cast<float>(std::max(1, style.size));
    struct Placed {
        const GlyphAtlas::Glyph* glyph;
        int x, y;  // top-left from the pen origin
    };
    std::vector<Placed> placed;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const LaidGlyph& lg : layout.glyphs) {
        const GlyphAtlas::Glyph& g = glyphs_.Find(lg.face, pixelSize, lg.codepoint, outline);
        if (g.alpha.empty()) continue;
        // The pen where the glyph path puts it; the bitmap itself lands on whole pixels, 1:1.
        const float pixelsPerGlyphPixel = size * advanceScale / pixelSize;
        const int x =
            static_cast<int>(std::lround(lg.x * advanceScale + g.left * pixelsPerGlyphPixel));
        const int y = static_cast<int>(std::lround(g.top * pixelsPerGlyphPixel));
        placed.push_back({&g, x, y});
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + static_cast<int>(g.width));
        y1 = std::max(y1, y + static_cast<int>(g.height));
    }
    out = {};
    if (placed.empty()) return true;  // nothing inked: an empty run, kept so it is not retried
    const int w = x1 - x0, h = y1 - y0;
    if (w > 8192 || h > 8192) return false;
    coverage_.assign(static_cast<size_t>(w) * h, 0);
    for (const Placed& p : placed) {
        const int gw = static_cast<int>(p.glyph->width), gh = static_cast<int>(p.glyph->height);
        for (int y = 0; y < gh; ++y) {
            Uint8* dst = &coverage_[static_cast<size_t>(p.y - y0 + y) * w + (p.x - x0)];
            const Uint8* src = &p.glyph->alpha[static_cast<size_t>(y) * gw];
            // Overlapping glyphs cover as two copies blended one over the other would.
            for (int x = 0; x < gw; ++x)
                dst[x] = static_cast<Uint8>(dst[x] + src[x] - dst[x] * src[x] / 255);
        }
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return false;
    std::vector<Uint32> argb(coverage_.size());
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = (Uint32{coverage_[i]} << 24) | 0xFFFFFFu;
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    out = {t, x0, y0, w, h};
    return true;
}

}  // namespace gd
