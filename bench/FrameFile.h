#pragma once
// One recorded frame: every SDL drawing and drawing-state call a program made between two
// presents, in order, with the pixels and starting state of every texture they used. Written by
// the probe (bench/SdlProbe.cpp), replayed by gearduel-bench-replay (bench/Replay.cpp). A bench
// artefact read back on the machine that wrote it: plain native-endian fields.
//   "GDFRAME1", width, height (output pixels), texture count, then per texture: w, h, blend,
//   scale mode, colour and alpha modulation (4 bytes), w*h ARGB8888 pixels; op count, then per
//   op: the fixed part, then (geometry only) its vertices and indices.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace frame {

enum class Kind : uint32_t {
    Clear = 1,
    DrawColor,     // i[0..3]: r, g, b, a
    DrawBlend,     // i[0]: SDL_BlendMode
    Clip,          // has[0], i[0..3]: the rectangle (none: no clipping)
    FillRect,      // has[0], i[0..3]
    FillRectF,     // has[0], f[0..3]
    ColorMod,      // texture, i[0..2]
    AlphaMod,      // texture, i[0]
    TextureBlend,  // texture, i[0]
    TextureScale,  // texture, i[0]
    Copy,          // texture, has[0] source i[0..3], has[1] destination i[4..7]
    CopyF,         // texture, has[0] source i[0..3], has[1] destination f[4..7]
    CopyEx,        // as Copy, angle, has[2] centre f[8..9], flip
    CopyExF,       // as CopyF, angle, has[2] centre f[8..9], flip
    Geometry,      // texture (0: none), vertices, has[0] indices
};

struct Texture {
    int w = 0, h = 0;
    uint32_t blend = 0, scale = 0;
    uint8_t mod[4] = {255, 255, 255, 255};
    std::vector<uint32_t> pixels;  // ARGB8888, w*h
};

struct Op {
    uint32_t kind = 0;
    uint32_t texture = 0;  // 1-based index into File::textures; 0 none
    uint8_t has[4] = {};
    int32_t i[8] = {};
    float f[12] = {};
    double angle = 0;
    uint32_t flip = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

struct File {
    int width = 0, height = 0;
    std::vector<Texture> textures;
    std::vector<Op> ops;
};

// The fixed part of an op as stored.
struct StoredOp {
    uint32_t kind, texture;
    uint8_t has[4];
    int32_t i[8];
    float f[12];
    double angle;
    uint32_t flip, vertices, indices;
};

inline bool Write(const std::string& path, const File& file, std::string& error) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    auto put = [&](const void* p, size_t n) { return std::fwrite(p, 1, n, out) == n; };
    bool ok = put("GDFRAME1", 8);
    const int32_t size[2] = {file.width, file.height};
    const uint32_t textures = static_cast<uint32_t>(file.textures.size());
    ok = ok && put(size, sizeof size) && put(&textures, 4);
    for (const Texture& t : file.textures) {
        const int32_t wh[2] = {t.w, t.h};
        const uint32_t modes[2] = {t.blend, t.scale};
        std::vector<uint32_t> pixels = t.pixels;
        pixels.resize(static_cast<size_t>(t.w) * t.h, 0);  // a texture that could not be read
        ok = ok && put(wh, sizeof wh) && put(modes, sizeof modes) && put(t.mod, 4) &&
             put(pixels.data(), pixels.size() * 4);
    }
    const uint32_t ops = static_cast<uint32_t>(file.ops.size());
    ok = ok && put(&ops, 4);
    for (const Op& o : file.ops) {
        StoredOp s{};
        s.kind = o.kind;
        s.texture = o.texture;
        std::copy(std::begin(o.has), std::end(o.has), s.has);
        std::copy(std::begin(o.i), std::end(o.i), s.i);
        std::copy(std::begin(o.f), std::end(o.f), s.f);
        s.angle = o.angle;
        s.flip = o.flip;
        s.vertices = static_cast<uint32_t>(o.vertices.size());
        s.indices = static_cast<uint32_t>(o.indices.size());
        ok = ok && put(&s, sizeof s) &&
             put(o.vertices.data(), o.vertices.size() * sizeof(SDL_Vertex)) &&
             put(o.indices.data(), o.indices.size() * sizeof(int));
    }
    ok = std::fclose(out) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

inline bool Read(const std::string& path, File& file, std::string& error) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    auto get = [&](void* p, size_t n) { return std::fread(p, 1, n, in) == n; };
    char magic[8];
    int32_t size[2];
    uint32_t textures = 0, ops = 0;
    bool ok = get(magic, 8) && std::string(magic, 8) == "GDFRAME1" && get(size, sizeof size) &&
              get(&textures, 4) && textures < 100000;
    file.width = size[0];
    file.height = size[1];
    for (uint32_t k = 0; ok && k < textures; ++k) {
        Texture t;
        int32_t wh[2];
        uint32_t modes[2];
        ok = get(wh, sizeof wh) && get(modes, sizeof modes) && get(t.mod, 4) && wh[0] >= 0 &&
             wh[1] >= 0 && wh[0] <= 16384 && wh[1] <= 16384;
        if (!ok) break;
        t.w = wh[0];
        t.h = wh[1];
        t.blend = modes[0];
        t.scale = modes[1];
        t.pixels.resize(static_cast<size_t>(t.w) * t.h);
        ok = get(t.pixels.data(), t.pixels.size() * 4);
        file.textures.push_back(std::move(t));
    }
    ok = ok && get(&ops, 4);
    for (uint32_t k = 0; ok && k < ops; ++k) {
        StoredOp s;
        ok = get(&s, sizeof s) && s.vertices < (1u << 24) && s.indices < (1u << 24) &&
             s.texture <= file.textures.size();
        if (!ok) break;
        Op o;
        o.kind = s.kind;
        o.texture = s.texture;
        std::copy(std::begin(s.has), std::end(s.has), o.has);
        std::copy(std::begin(s.i), std::end(s.i), o.i);
        std::copy(std::begin(s.f), std::end(s.f), o.f);
        o.angle = s.angle;
        o.flip = s.flip;
        o.vertices.resize(s.vertices);
        o.indices.resize(s.indices);
        ok = get(o.vertices.data(), o.vertices.size() * sizeof(SDL_Vertex)) &&
             get(o.indices.data(), o.indices.size() * sizeof(int));
        file.ops.push_back(std::move(o));
    }
    std::fclose(in);
    if (!ok) error = path + " is not a whole recorded frame";
    return ok;
}

}  // namespace frame
