#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/render/Fonts.h"

namespace gd {
namespace {
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool Whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}
bool TwoTriangles(const std::vector<int>& indices) {
    return indices == std::vector<int>{0, 1, 2, 0, 2, 3} ||
           indices == std::vector<int>{0, 1, 2, 2, 3, 0};
}
// The picture's part between uv (u0, v0) and (u1, v1) in texels, when it is whole texels.
bool TexelRect(const CachedTexture& t, float u0, float v0, float u1, float v1, SDL_Rect& out) {
    const float x = u0 * t.width, y = v0 * t.height, w = (u1 - u0) * t.width,
                h = (v1 - v0) * t.height;
    if (!Whole(x) || !Whole(y) || !Whole(w) || !Whole(h)) return false;
    out = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
           static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    return true;
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), glyphs_(renderer), runs_(renderer, glyphs_) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "software";
    textures_.ResampleCopies(software_);
}

// An upright rectangle of one colour showing a whole-texel part of its picture, as most UI
// quads are: the software renderer copies those far faster than it fills triangles.
bool Renderer::DrawAsRect(const DrawCommand& c, const CachedTexture* t, const SDL_Rect& clip) {
    if (c.vertices.size() != 4 || !TwoTriangles(c.indices)) return false;
    const DrawVertex &bl = c.vertices[0], &br = c.vertices[1], &tr = c.vertices[2],
                     &tl = c.vertices[3];
    if (bl.position.y != br.position.y || tl.position.y != tr.position.y ||
        bl.position.x != tl.position.x || br.position.x != tr.position.x ||
        br.position.x <= bl.position.x || tl.position.y <= bl.position.y)
        return false;
    if (!(bl.color == br.color) || !(bl.color == tr.color) || !(bl.color == tl.color)) return false;
    SDL_Rect src{};
    if (t) {
        if (bl.uv.x != tl.uv.x || br.uv.x != tr.uv.x || bl.uv.y != br.uv.y || tl.uv.y != tr.uv.y ||
            br.uv.x <= bl.uv.x || bl.uv.y <= tl.uv.y)
            return false;
        if (!TexelRect(*t, tl.uv.x, tl.uv.y, br.uv.x, bl.uv.y, src)) return false;
    }
    Flush();
    const Vector2 a = ToPixels(tl.position), b = ToPixels(br.position);
    const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
    const SDL_Color col = ToSdl(bl.color);
    SDL_RenderSetClipRect(renderer_, &clip);
    if (t) {
        // Whole pixels, and a resampled copy when the size differs: then the copy is 1:1.
        const SDL_FRect whole{std::round(dst.x), std::round(dst.y),
                              std::round(dst.x + dst.w) - std::round(dst.x),
                              std::round(dst.y + dst.h) - std::round(dst.y)};
        const int dw = static_cast<int>(whole.w), dh = static_cast<int>(whole.h);
        SDL_Texture* texture = nullptr;
        const SDL_Rect* part = &src;
        if (dw != src.w || dh != src.h)
            if (const CachedTexture* scaled = textures_.Scaled(c.texture, src, dw, dh)) {
                texture = scaled->texture;
                part = nullptr;
            }
        if (!texture) {
            const CachedTexture* full = textures_.Get(c.texture);
            if (!full) return true;  // logged by the cache
            texture = full->texture;
        }
        SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(texture, col.a);
        SDL_RenderCopyF(renderer_, texture, part, part ? &dst : &whole);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer_, &dst);
    }
    ++stats_.commands;
    ++stats_.batches;
    ++stats_.copies;
    stats_.triangles += 2;
    return true;
}

// A whole-texel part of a picture on a rectangle that is turned or mirrored, as a skeleton's
// parts are. The software renderer fills triangles pixel by pixel through its generic blender
// (about 20 ns a pixel here) but turns a picture already at its size on screen three times as
// fast; the tint goes into that copy, since it turns a modulated picture about three times
// slower still (bench/RESULTS.md, "A part's tint"). Positions land on whole pixels, as copies
// do; a quad that is not a rectangle (sheared) stays triangles.
bool Renderer::DrawAsTurnedRect(const DrawCommand& c, const CachedTexture* t,
                                const SDL_Rect& clip) {
    if (!t || c.vertices.size() != 4 || !TwoTriangles(c.indices)) return false;
    const auto& v = c.vertices;
    if (!(v[0].color == v[1].color) || !(v[0].color == v[2].color) || !(v[0].color == v[3].color))
        return false;
    // Which corner shows which corner of the picture's part: 0 top left, 1 top right, 2 bottom
    // left, 3 bottom right. Each once, and the two triangles must share the quad's diagonal.
    float u0 = v[0].uv.x, u1 = u0, v0 = v[0].uv.y, v1 = v0;
    for (const DrawVertex& p : v) {
        u0 = std::min(u0, p.uv.x), u1 = std::max(u1, p.uv.x);
        v0 = std::min(v0, p.uv.y), v1 = std::max(v1, p.uv.y);
    }
    if (!(u1 > u0) || !(v1 > v0)) return false;
    int corner[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        const bool left = v[i].uv.x == u0, right = v[i].uv.x == u1;
        const bool top = v[i].uv.y == v0, bottom = v[i].uv.y == v1;
        if (left == right || top == bottom) return false;
        int& slot = corner[(bottom ? 2 : 0) + (right ? 1 : 0)];
        if (slot >= 0) return false;
        slot = i;
    }
    if ((corner[0] ^ corner[3]) != 2) return false;  // vertices 0 and 2 opposite
    SDL_Rect src;
    if (!TexelRect(*t, u0, v0, u1, v1, src)) return false;

    // The part's own axes on screen, in output pixels (y down).
    const Vector2 a = ToPixels(v[corner[0]].position);
    const Vector2 ex = ToPixels(v[corner[1]].position) - a,
                  ey = ToPixels(v[corner[2]].position) - a;
    const Vector2 far = ToPixels(v[corner[3]].position);
    const float width = ex.magnitude(), height = ey.magnitude();
    if (width < 1 || height < 1) return false;
    if (std::fabs(Dot(ex, ey)) > 0.01f * width * height) return false;
    if ((a + ex + ey - far).magnitude() > 0.5f) return false;
    // SDL turns clockwise on screen and mirrors the picture across its own vertical axis first.
    const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    const Vector2 along = mirrored ? Vector2{-ex.x, -ex.y} : ex;
    const double degrees = std::atan2(along.y, along.x) * 180.0 / std::numbers::pi;

    const int dw = static_cast<int>(std::lround(width)), dh = static_cast<int>(std::lround(height));
    const CachedTexture* copy = textures_.Scaled(c.texture, src, dw, dh, ToSdl(v[0].color));
    if (!copy) return false;
    Flush();
    const Vector2 centre = a + (ex + ey) * 0.5f;
    const SDL_FRect dst{std::round(centre.x - dw / 2.0f), std::round(centre.y - dh / 2.0f),
                        static_cast<float>(dw), static_cast<float>(dh)};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderCopyExF(renderer_, copy->texture, nullptr, &dst, degrees, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++stats_.commands;
    ++stats_.batches;
    ++stats_.copies;
    ++stats_.turned;
    stats_.triangles += 2;
    return true;
}

// The same mapping as the UI's reference space: a uniform scale that fits, centred.
SDL_Rect Renderer::Viewport(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    const double scale = std::min(w / double(kReferenceWidth), h / double(kReferenceHeight));
    const double ox = (w - kReferenceWidth * scale) / 2, oy = (h - kReferenceHeight * scale) / 2;
    const int x0 = static_cast<int>(std::lround(ox)), y0 = static_cast<int>(std::lround(oy));
    const int x1 = static_cast<int>(std::lround(ox + kReferenceWidth * scale));
    const int y1 = static_cast<int>(std::lround(oy + kReferenceHeight * scale));
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 Renderer::ToPixels(Vector2 p) const {
    return {originX_ + p.x * scale_, originY_ + (kReferenceHeight - p.y) * scale_};
}

void Renderer::ReportOnce(int sourceObjectId, const char* what) {
    if (reported_.insert({sourceObjectId, what}).second)
        Debug::LogError(std::string("draw command of object ") + std::to_string(sourceObjectId) +
                        " skipped: " + what);
}

bool Renderer::ClipOf(const DrawCommand& c, SDL_Rect& out) const {
    int x0 = viewport_.x, y0 = viewport_.y, x1 = viewport_.x + viewport_.w,
        y1 = viewport_.y + viewport_.h;
    if (c.clipped) {
        const Vector2 tl = ToPixels({c.clip.x, c.clip.y + c.clip.height});
        const Vector2 br = ToPixels({c.clip.x + c.clip.width, c.clip.y});
        x0 = std::max(x0, static_cast<int>(std::lround(tl.x)));
        y0 = std::max(y0, static_cast<int>(std::lround(tl.y)));
        x1 = std::min(x1, static_cast<int>(std::lround(br.x)));
        y1 = std::min(y1, static_cast<int>(std::lround(br.y)));
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return out.w > 0 && out.h > 0;
}

void Renderer::Draw(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = Viewport(w, h);
    scale_ = std::min(w / kReferenceWidth, h / kReferenceHeight);
    originX_ = (w - kReferenceWidth * scale_) / 2;
    originY_ = (h - kReferenceHeight * scale_) / 2;
    stats_ = {};
    // Resampled copies of pictures not on screen are kept up to a few screenfuls of the output.
    textures_.ScaledBudget(
        std::max<size_t>(8u << 20, static_cast<size_t>(w) * h * 4 * kScaledScreens));
    glyphs_.Trim();
    runs_.Trim();
    textures_.BeginFrame();

    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color bg = ToSdl(list.clearColor);
    if (viewport_.x == 0 && viewport_.y == 0 && viewport_.w == w && viewport_.h == h) {
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);  // no bars: a clear is much cheaper than a fill
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &viewport_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& c : list.commands) {
        SDL_Rect clip;
        if (!ClipOf(c, clip)) continue;
        if (c.isText())
            DrawText(c, clip);
        else
            DrawShape(c, clip);
    }
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.EndFrame();
    // Kept for their idle time, the runs of a screen left behind would share the memory peak
    // of the next screen's first frames with its new pictures.
    if (textures_.leftScreen()) runs_.LeaveOldScreen();
}

void Renderer::Batch(SDL_Texture* texture, const SDL_Rect& clip) {
    if (!vertices_.empty() && (texture != batchTexture_ || !SameRect(clip, batchClip_))) Flush();
    batchTexture_ = texture;
    batchClip_ = clip;
}

void Renderer::Flush() {
    if (vertices_.empty()) return;
    SDL_RenderSetClipRect(renderer_, &batchClip_);
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0)
        ReportOnce(0, "SDL_RenderGeometry failed");
    ++stats_.batches;
    stats_.triangles += static_cast<int>(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
}

void Renderer::DrawShape(const DrawCommand& c, const SDL_Rect& clip) {
    if (c.vertices.empty()) return;
    const int n = static_cast<int>(c.vertices.size());
    if (c.indices.empty() ? n % 3 != 0 : c.indices.size() % 3 != 0) {
        ReportOnce(c.sourceObjectId, "not a whole number of triangles");
        return;
    }
    for (int i : c.indices)
        if (i < 0 || i >= n) {
            ReportOnce(c.sourceObjectId, "a triangle index is out of range");
            return;
        }
    // Only the picture's size is needed to tell whether a resampled copy will do.
    const CachedTexture* t = nullptr;
    if (!c.texture.empty()) {
        t = textures_.Find(c.texture);
        if (!t) return;  // logged by the cache
    }
    if (software_ && (DrawAsRect(c, t, clip) || DrawAsTurnedRect(c, t, clip))) return;
    if (t && !(t = textures_.Get(c.texture))) return;
    Batch(t ? t->texture : nullptr, clip);
    const int base = static_cast<int>(vertices_.size());
    for (const DrawVertex& v : c.vertices) {
        const Vector2 p = ToPixels(v.position);
        vertices_.push_back({{p.x, p.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    if (c.indices.empty())
        for (int i = 0; i < n; ++i) indices_.push_back(base + i);
    else
        for (int i : c.indices) indices_.push_back(base + i);
    ++stats_.commands;
}

void Renderer::DrawText(const DrawCommand& c, const SDL_Rect& clip) {
    if (c.vertices.size() < 4) {
        ReportOnce(c.sourceObjectId, "a text needs its box as four vertices");
        return;
    }
    const Vector2 bl = c.vertices[0].position, br = c.vertices[1].position,
                  tl = c.vertices[3].position;
    const float lineHeight = Fonts::LineHeight(c.textStyle);
    const Vector2 up = tl - bl;
    const float boxHeight = up.magnitude();
    if (lineHeight <= 0 || boxHeight <= 0) return;
    const float k = boxHeight / lineHeight;  // reference units per unit of the style's size
    const Vector2 ey = up / boxHeight;
    const Vector2 along = br - bl;
    const Vector2 ex = along.magnitude() > 0 ? along / along.magnitude() : Vector2{ey.y, -ey.x};
    const bool upright = std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f && ex.x > 0 && ey.y > 0;

    const float pixelsPerUnit = scale_;
    const int size = std::max(1, c.textStyle.size);
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size * k * pixelsPerUnit)), 1,
                                     GlyphAtlas::kMaxPixelSize);
    const float f = size * k / pixelSize;  // reference units per rasterised pixel
    const SDL_Color color = ToSdl(c.vertices[0].color);
    const Vector2 baseline = tl - ey * (Fonts::Ascent(c.textStyle) * k);
    // The outline's radius in quarters of an output pixel; at least one quarter when asked for.
    const int outline =
        c.textOutline > 0
            ? std::clamp(static_cast<int>(std::lround(c.textOutline * k * scale_ * 4)), 1,
                         GlyphAtlas::kMaxOutline)
            : 0;

    // Glyphs rasterised at the size they are drawn (not capped at kMaxPixelSize and scaled).
    const bool unscaled = std::fabs(size * k * pixelsPerUnit - pixelSize) <= 0.5f;
    if (upright && unscaled && software_) {
        // One copy of the run baked whole: a copy is a call and a blit on the software renderer.
        if (const TextRuns::Run* run =
                runs_.Find(c.text, c.textStyle, pixelSize, k * scale_, outline)) {
            if (!run->texture) return;
            Flush();
            const Vector2 origin = ToPixels(baseline);
            const SDL_Rect dst{static_cast<int>(std::lround(origin.x)) + run->left,
                               static_cast<int>(std::lround(origin.y)) + run->top, run->width,
                               run->height};
            SDL_RenderSetClipRect(renderer_, &clip);
            // The run's texture is this renderer's alone: its modulation is left as set.
            SDL_SetTextureColorMod(run->texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(run->texture, color.a);
            SDL_RenderCopy(renderer_, run->texture, nullptr, &dst);
            ++stats_.commands;
            ++stats_.batches;
            ++stats_.copies;
            stats_.triangles += 2;
            return;
        }
    }
    const LineLayout layout = Fonts::Layout(c.textStyle, c.text);
    if (layout.glyphs.empty()) return;

    bool drew = false;
    for (const LaidGlyph& lg : layout.glyphs) {
        const GlyphAtlas::Glyph& g = glyphs_.Find(lg.face, pixelSize, lg.codepoint, outline);
        if (!g.page) continue;
        const Vector2 pen = baseline + ex * (lg.x * k);
        Vector2 p0 = ToPixels(pen + ex * (g.left * f) - ey * (g.top * f));  // top-left
        Vector2 px, py;  // the box's edges in output pixels
        if (upright) {
            // Whole pixels keep unscaled glyphs crisp.
            p0 = {std::round(p0.x), std::round(p0.y)};
            px = {g.width * f * scale_, 0};
            py = {0, g.height * f * scale_};
        } else {
            px = ToPixels(pen + ex * ((g.left + g.width) * f) - ey * (g.top * f)) - p0;
            py = ToPixels(pen + ex * (g.left * f) - ey * ((g.top + g.height) * f)) - p0;
        }
        if (upright && software_) {
            // Copies beat triangles on the software renderer; glyph boxes are whole texels.
            Flush();
            SDL_RenderSetClipRect(renderer_, &clip);
            SDL_SetTextureColorMod(g.page, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(g.page, color.a);
            const SDL_FRect dst{p0.x, p0.y, px.x, py.y};
            SDL_RenderCopyF(renderer_, g.page, &g.src, &dst);
            SDL_SetTextureColorMod(g.page, 255, 255, 255);
            SDL_SetTextureAlphaMod(g.page, 255);
            ++stats_.batches;
            ++stats_.copies;
            stats_.triangles += 2;
            drew = true;
            continue;
        }
        Batch(g.page, clip);
        const int base = static_cast<int>(vertices_.size());
        const SDL_FRect& uv = g.uv;
        const Vector2 p1 = p0 + px, p2 = p0 + px + py, p3 = p0 + py;
        vertices_.push_back({{p0.x, p0.y}, color, {uv.x, uv.y}});
        vertices_.push_back({{p1.x, p1.y}, color, {uv.x + uv.w, uv.y}});
        vertices_.push_back({{p2.x, p2.y}, color, {uv.x + uv.w, uv.y + uv.h}});
        vertices_.push_back({{p3.x, p3.y}, color, {uv.x, uv.y + uv.h}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
        drew = true;
    }
    if (drew) ++stats_.commands;
}

}  // namespace gd
