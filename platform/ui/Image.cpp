/*
 * Draws a sprite in its rectangle, whole or cut down to a fill amount. Populate first fits the
 * rectangle to the picture's proportions if asked, then sends whole pictures and straight fills
 * through MakeQuad, and radial fills through RadialPolygon as a triangle fan. Picture sizes come
 * from the image's known size or else from a lookup function shared by all images, which by
 * default reads the PNG header.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/assets/ContentPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::Image, gd::Graphic);

namespace {
Image::SpriteSizeFn& SizeFn() {
    static Image::SpriteSizeFn fn = [](const std::string& a) { return Image::ReadPngSize(a); };
    return fn;
}

constexpr float kPi = 3.14159265358979f;

// Follows a ray from `c`, which must lie in or on `r`, to the nearest side it heads for. In a 100
// by 50 rectangle at the origin, from (50, 25) at 0 degrees, t is 50 and the point (100, 25). The
// 1e-6 tolerance matters when `c` is on a side: at 90 degrees rounding leaves a tiny negative dx,
// which from a left corner would otherwise give a distance of 0.
Vector2 BoundaryPoint(const Rect& r, Vector2 c, float deg) {
    const float rad = deg * kPi / 180.0f;
    const float dx = std::cos(rad), dy = std::sin(rad);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// The part of `r` swept from `startDeg` through `sweepDeg` (negative: clockwise) about `c`, as
// a fan: centre first, then the boundary in sweep order.
std::vector<Vector2> RadialPolygon(const Rect& r, Vector2 c, float startDeg, float sweepDeg) {
    std::vector<Vector2> pts{c, BoundaryPoint(r, c, startDeg)};
    const float span = std::fabs(sweepDeg);
    const float sign = sweepDeg < 0 ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vector2>> corners;
    const Vector2 cs[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (Vector2 k : cs) {
        const Vector2 d = k - c;
        // A corner that is itself the centre has no direction; this happens in quarter fills.
        if (d.magnitude() < 1e-4f) continue;
        const float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        // The corner's angle from the start, measured along the sweep and brought into 0 to 360.
        // For a start of 90 and a sweep of -90, a corner at 45 degrees gets 45 and is kept.
        // Corners at either end are left out because the two boundary points already cover them.
        float rel = std::fmod((a - startDeg) * sign, 360.0f);
        if (rel < 0) rel += 360.0f;
        if (rel > 1e-3f && rel < span - 1e-3f) corners.emplace_back(rel, k);
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& k : corners) pts.push_back(k.second);
    pts.push_back(BoundaryPoint(r, c, startDeg + sweepDeg));
    return pts;
}
}  // namespace

void Image::fillAmount(float v) {
    fillAmount_ = std::clamp(v, 0.0f, 1.0f);
}

// An empty function restores the PNG reader.
void Image::SpriteSizes(SpriteSizeFn fn) {
    SizeFn() = fn ? std::move(fn) : [](const std::string& a) { return Image::ReadPngSize(a); };
}

std::optional<Vector2> Image::SpriteSize(const std::string& address) {
    if (address.empty()) return std::nullopt;
    return SizeFn()(address);
}

std::optional<Vector2> Image::ReadPngSize(const std::string& address) {
    // Addressable assets are named by their path; built-in ones by a path without extension
    // under resources/.
    const std::string candidates[] = {address, address + ".png", "resources/" + address,
                                      "resources/" + address + ".png"};
    // The first name that resolves decides: if that file is too short or no PNG, the search ends
    // without a size.
    for (const auto& rel : candidates) {
        auto path = ContentPaths::Resolve(rel);
        if (!path) continue;
        std::ifstream in(*path, std::ios::binary);
        // A PNG starts with an 8-byte signature, then the IHDR chunk's length and name, then width
        // at byte 16 and height at byte 20, both big-endian. Bytes 0, 0, 1, 0 read as 256.
        unsigned char h[24] = {};
        if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
        static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (!std::equal(sig, sig + 8, h) || !std::equal(h + 12, h + 16, "IHDR"))
            return std::nullopt;
        auto be = [&](int o) {
            return static_cast<float>((static_cast<unsigned>(h[o]) << 24) |
                                      (static_cast<unsigned>(h[o + 1]) << 16) |
                                      (static_cast<unsigned>(h[o + 2]) << 8) | h[o + 3]);
        };
        return Vector2{be(16), be(20)};
    }
    return std::nullopt;
}

std::optional<Vector2> Image::PictureSize() const {
    return knownSize_ ? knownSize_ : SpriteSize(sprite_);
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt) return;
    if (auto s = PictureSize()) {
        // Bringing the anchors together makes sizeDelta the size itself, not an addition to a
        // stretched span. Nothing changes when the picture's size is unknown.
        rt->anchorMax(rt->anchorMin());
        rt->sizeDelta(*s);
    }
}

void Image::Populate(const UIDrawContext& ctx) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !ctx.list || rt->IsDegenerate()) return;
    const Color c = FinalColor(ctx);
    if (c.a <= 0) return;
    Rect r = rt->rect();
    // Takes the smaller scale and centres the result: a 50 by 50 picture in a 200 by 100 rectangle
    // gets k = 2, so it is 100 by 100 with 50 free on each side.
    if (preserveAspect)
        if (auto s = PictureSize(); s && s->x > 0 && s->y > 0 && r.width > 0 && r.height > 0) {
            const float k = std::min(r.width / s->x, r.height / s->y);
            const float w = s->x * k, h = s->y * k;
            r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
        }
    // A full image takes the plain quad path whatever its fill method.
    const bool filled = type == ImageType::Filled && fillAmount_ < 1;
    if (filled && fillAmount_ <= 0) return;
    if (!filled || fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        Rect uv{0, 0, 1, 1};
        const float f = fillAmount_;
        // Rectangle and uv are cut by the same fraction, so the picture is revealed, not squeezed.
        // Origin 1 keeps the far end: at f = 0.25 and width 100 the part starts 75 in, with uv.x =
        // 0.75.
        if (filled && fillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            uv.width = f;
            if (fillOrigin == 1) {
                part.x = r.x + r.width - part.width;
                uv.x = 1 - f;
            }
        } else if (filled) {
            part.height = r.height * f;
            uv.height = f;
            if (fillOrigin == 1) {
                part.y = r.y + r.height - part.height;
                uv.y = 1 - f;
            }
        }
        MakeQuad(ctx, part, c, uv).texture = sprite_;
        return;
    }

    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    float lo = 0, range = 360;
    // Keeps the origin within the four-entry tables below.
    const int o = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        const Vector2 corner[4] = {{r.x, r.y},
                                   {r.x, r.y + r.height},
                                   {r.x + r.width, r.y + r.height},
                                   {r.x + r.width, r.y}};
        // The lower angle of the quarter turn that faces into the rectangle from each corner: 0 to
        // 90 from the bottom left, -90 to 0 from the top left. Both tables must keep the same
        // order.
        const float los[4] = {0, -90, 180, 90};
        centre = corner[o];
        lo = los[o];
        range = 90;
    } else if (fillMethod == FillMethod::Radial180) {
        const Vector2 mid[4] = {{centre.x, r.y},
                                {r.x, centre.y},
                                {centre.x, r.y + r.height},
                                {r.x + r.width, centre.y}};
        // Likewise for the half turn from the middle of each side: 0 to 180 from the bottom, -90
        // to 90 from the left.
        const float los[4] = {0, -90, 180, 90};
        centre = mid[o];
        lo = los[o];
        range = 180;
    } else {
        const float starts[4] = {-90, 0, 90, 180};
        lo = starts[o];
    }
    const float sweep = range * fillAmount_;
    // A clockwise fill starts at the upper end of the range and runs back. A quarter fill from the
    // bottom left at 0.5 starts at 90 and sweeps -45, ending at 45. A full circle has the same
    // start either way.
    const float start =
        fillMethod == FillMethod::Radial360 ? lo : (fillClockwise ? lo + range : lo);
    const auto poly = RadialPolygon(r, centre, start, fillClockwise ? -sweep : sweep);

    DrawCommand& cmd = ctx.list->Add();
    cmd.texture = sprite_;
    const Affine2D m = transform()->LocalToWorld();
    for (Vector2 p : poly) {
        // Texture coordinates follow each point's place in the whole rectangle, so the picture
        // stays put as the fill changes; v is then flipped to count from the top.
        const Vector2 uv{r.width > 0 ? (p.x - r.x) / r.width : 0,
                         r.height > 0 ? (p.y - r.y) / r.height : 0};
        cmd.vertices.push_back({m.Apply(p), {uv.x, 1 - uv.y}, c});
    }
    // Every triangle shares the centre, point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3,
    // 4).
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
        cmd.indices.insert(cmd.indices.end(), {0, i, i + 1});
    cmd.clipped = ctx.clipped;
    cmd.clip = ctx.clip;
    cmd.sourceObjectId = gameObject()->GetInstanceID();
}

}  // namespace gd
