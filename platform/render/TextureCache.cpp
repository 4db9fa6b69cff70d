#include "platform/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/assets/ContentPaths.h"
#include "platform/engine/Debug.h"
#include "platform/render/PicturePrefetch.h"

namespace gd {
namespace {
// Pixels are large blocks that glibc's allocator serves from its heap once its mmap threshold
// has risen past them, and a heap gives memory back only from its top: freed pixels between
// blocks still in use stayed resident, so the window's resident memory rose with every new peak
// of the heap and never came back down, while the heap in use stayed level. After a frame that
// freed a lot of pixels, the free pages go back to the system (about half a millisecond).
void ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
std::vector<TextureCache*>& Caches() {
    static std::vector<TextureCache*> caches;
    return caches;
}
// Rows of ARGB8888 pixels from `from` into `to` with every channel multiplied by the tint's,
// rounded to the nearest ((v * m + 127) / 255). A hit's flash tints every part of the fighter hit
// anew each frame, on the frame's thread, so this is one pass over the copy's pixels.
void TintRows(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h,
              SDL_Color tint) {
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes: t = v * m + 128, then (t + (t >> 8)) >> 8 is the
    // nearest whole of v * m / 255 for every v and m (no lane passes 65535).
    const __m128i m =
        _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    auto scale = [&](__m128i v) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, m), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
#endif
    const Uint32 k[4] = {tint.b, tint.g, tint.r, tint.a};
    for (int y = 0; y < h; ++y) {
        const Uint8* in = from + static_cast<size_t>(y) * fromPitch;
        Uint8* out = to + static_cast<size_t>(y) * toPitch;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                             _mm_packus_epi16(scale(_mm_unpacklo_epi8(p, zero)),
                                              scale(_mm_unpackhi_epi8(p, zero))));
        }
#endif
        // Bytes in memory order: blue, green, red, alpha on a little-endian machine.
        for (; x < w; ++x) {
            Uint32 p;
            std::memcpy(&p, in + 4 * x, 4);
            Uint32 q = 0;
            for (int c = 0; c < 4; ++c) {
                const Uint32 t = (p >> (8 * c) & 255) * k[c] + 128;
                q |= (t + (t >> 8)) >> 8 << (8 * c);
            }
            std::memcpy(out + 4 * x, &q, 4);
        }
    }
}
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
std::map<std::string, std::unique_ptr<SDL_Surface, SurfaceFree>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<SDL_Surface, SurfaceFree>, std::less<>> pictures;
    return pictures;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    Caches().push_back(this);
#if defined(__GLIBC__)
    // glibc serves a block from its heap once it has freed a mapped one as large (its mmap
    // threshold rises with each), so after the first screen every picture landed in the heap,
    // where a screen change's decodes and copies grew it past what was in use. A fixed
    // threshold keeps each picture in its own mapping, handed back the moment it is freed.
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) == 1;
    (void)fixed;
#endif
}

TextureCache::~TextureCache() {
    std::erase(Caches(), this);
    drawing_ = false;
    Clear();
}

std::string TextureCache::FileOf(std::string_view address) {
    if (auto p = ContentPaths::Resolve(address)) return *p;
    std::string builtin = "resources/" + std::string(address);
    if (auto p = ContentPaths::Resolve(builtin)) return *p;
    const auto slash = address.rfind('/');
    const auto dot = address.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        if (auto p = ContentPaths::Resolve(builtin + ".png")) return *p;
    return {};
}

const CachedTexture* TextureCache::Find(const std::string& address) {
    Picture* p = Entry(address);
    return p ? &p->c : nullptr;
}

namespace {
// The size a PNG file declares in its header; false for a file that is no PNG or cannot be read.
bool PngSize(const std::string& file, int& w, int& h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    Uint8 b[24];
    const bool read = SDL_RWread(rw, b, 1, sizeof b) == sizeof b;
    SDL_RWclose(rw);
    static const Uint8 signature[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!read || !std::equal(signature, signature + 16, b)) return false;
    auto be32 = [](const Uint8* q) {
        return Uint32(q[0]) << 24 | Uint32(q[1]) << 16 | Uint32(q[2]) << 8 | q[3];
    };
    const Uint32 pw = be32(b + 16), ph = be32(b + 20);
    if (pw == 0 || ph == 0 || pw > 1u << 24 || ph > 1u << 24) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}
}  // namespace

// A picture first asked for is only measured: how it is drawn (at its own size or from a copy)
// depends on its size alone, and a screen's first frame would otherwise decode a new picture
// while the copies of the screen it leaves are still there. Its pixels are decoded when they
// are first needed.
TextureCache::Picture* TextureCache::Entry(const std::string& address) {
    if (auto it = textures_.find(address); it != textures_.end()) return &it->second;
    if (missing_.count(address)) return nullptr;
    Picture p;
    int w = 0, h = 0;
    if (SDL_Surface* registered = Textures::Registered(address)) {
        w = registered->w;
        h = registered->h;
    } else if (const std::string file = FileOf(address); !file.empty()) {
        PngSize(file, w, h);
    }
    if (w > 0 && h > 0)
        p.c = {nullptr, w, h};
    else if (!Load(address, p))  // says why it is missing
        return nullptr;
    return &(textures_[address] = p);
}

const CachedTexture* TextureCache::Get(const std::string& address) {
    Picture* p = Entry(address);
    if (!p || !Pixels(address, *p)) return nullptr;
    if (!p->c.texture) {
        // Drawn at its own size: its decoded pixels move into a texture, which is the source
        // of its copies from now on.
        SDL_Texture* t = MakeTexture(p->source, "picture '" + address + "'");
        if (!t) return nullptr;
        SDL_FreeSurface(p->source);
        p->source = nullptr;
        p->c.texture = t;
    }
    p->lastDrawn = frame_;
    return &p->c;
}

bool TextureCache::Pixels(const std::string& address, Picture& p) {
    return p.c.texture || p.source || (!missing_.count(address) && Load(address, p));
}

namespace {
// An opaque picture decoded as three bytes a pixel (the backgrounds), widened to ARGB8888 in its
// own block: the block grows (a mapping of its own grows in place) and the pixels move out from
// the last one back, each landing at or past where it was read. A converted copy would have the
// screen-sized picture in memory at three and at four bytes a pixel at once, at the moment a
// new screen's pictures are being loaded. Null, with `s` untouched, when that cannot be done.
SDL_Surface* WidenedRgb(SDL_Surface* s) {
    const Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_RGB24 || SDL_HasColorKey(s) || (s->flags & SDL_PREALLOC) ||
        SDL_MUSTLOCK(s) || s->w <= 0 || s->h <= 0 || s->w > SDL_MAX_SINT32 / 4)
        return nullptr;
    const int w = s->w, h = s->h, from = s->pitch, to = w * 4;
    if (from < w * 3 || from > to) return nullptr;
    SDL_Surface* argb =
        SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, w, h, 32, to, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return nullptr;
    const size_t bytes = static_cast<size_t>(to) * h;
    const bool aligned = s->flags & SDL_SIMD_ALIGNED;
    void* grown = aligned ? SDL_SIMDRealloc(s->pixels, bytes) : SDL_realloc(s->pixels, bytes);
    if (!grown) {
        SDL_FreeSurface(argb);  // a header only: the pixels stay the old one's
        return nullptr;
    }
    // RGB24 is three bytes R G B in memory order; ARGB8888 is a native word.
    Uint8* base = static_cast<Uint8*>(grown);
    for (int y = h - 1; y >= 0; --y) {
        const Uint8* in = base + static_cast<size_t>(y) * from;
        Uint32* out = reinterpret_cast<Uint32*>(base + static_cast<size_t>(y) * to);
        for (int x = w - 1; x >= 0; --x) {
            const Uint8* p = in + 3 * x;
            out[x] = 0xff000000u | Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
        }
    }
    // The new header takes the pixels over, to free them as they were allocated.
    argb->pixels = grown;
    argb->flags = (argb->flags & ~SDL_PREALLOC) | (aligned ? SDL_SIMD_ALIGNED : 0);
    s->flags |= SDL_PREALLOC;
    SDL_FreeSurface(s);
    return argb;
}

}  // namespace

// Converted in place where only the order of the channels differs (the PNGs the art is
// rasterised to decode as RGBA) or a fourth byte is added (opaque pictures), so that a picture
// being loaded is in memory once; other layouts go through a converted copy.
SDL_Surface* TextureCache::AsArgb(SDL_Surface* s) {
    const Uint32 f = s->format->format;
    if (f == SDL_PIXELFORMAT_ARGB8888 && !SDL_HasColorKey(s)) return s;
    if (f == SDL_PIXELFORMAT_ABGR8888 && !SDL_HasColorKey(s) && !(s->flags & SDL_PREALLOC) &&
        SDL_LockSurface(s) == 0) {
        for (int y = 0; y < s->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const Uint32 v = row[x];
                row[x] = (v & 0xff00ff00u) | (v & 0xffu) << 16 | (v >> 16 & 0xffu);
            }
        }
        SDL_UnlockSurface(s);
        SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (argb) {
            // The new header takes the pixels over, to free them as they were allocated.
            argb->flags = (argb->flags & ~SDL_PREALLOC) | (s->flags & SDL_SIMD_ALIGNED);
            s->flags |= SDL_PREALLOC;
        }
        SDL_FreeSurface(s);
        return argb;
    }
    if (SDL_Surface* wide = WidenedRgb(s)) return wide;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* picture, const std::string& what) {
    SDL_Texture* t = nullptr;
    if (!resample_) {
        t = SDL_CreateTextureFromSurface(renderer_, picture);
    } else {
        // A streaming texture: the software renderer lends out its pixels as they are, so they
        // are the source of the resampled copies as well. The decoded pixels are converted
        // straight into it: a converted copy on the way would be one more picture's worth of
        // memory at the moment a screen's pictures are all being loaded.
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              picture->w, picture->h);
        void* pixels = nullptr;
        int pitch = 0;
        bool filled = false;
        if (t && !SDL_ISPIXELFORMAT_INDEXED(picture->format->format) && !SDL_HasColorKey(picture) &&
            SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            if (SDL_LockSurface(picture) == 0) {
                filled = SDL_ConvertPixels(picture->w, picture->h, picture->format->format,
                                           picture->pixels, picture->pitch,
                                           SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
                SDL_UnlockSurface(picture);
            }
            SDL_UnlockTexture(t);
        }
        if (t && !filled) {  // a palette or colour-keyed picture: through a converted copy
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
            filled = argb && SDL_LockSurface(argb) == 0 &&
                     SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch) == 0;
            if (argb) {
                SDL_UnlockSurface(argb);
                SDL_FreeSurface(argb);
            }
        }
        if (t && !filled) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    if (!t) {
        Debug::LogError("cannot make a texture of " + what + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Loads the picture's full-size texture into `p`, the first time or again after it was dropped.
bool TextureCache::Load(const std::string& address, Picture& p) {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
    bool decoded = false;  // a decoded surface was freed on the way
    if (SDL_Surface* picture = Textures::Registered(address)) {
        t = MakeTexture(picture, "picture '" + address + "'");
        w = picture->w;
        h = picture->h;
    } else {
        const std::string file = FileOf(address);
        if (file.empty()) {
            Debug::LogError("missing picture '" + address +
                            "': no such file in the content folders");
            missing_.insert(address);
            return false;
        }
        SDL_Surface* loaded = PicturePrefetch::Take(file);
        if (!loaded) loaded = IMG_Load(file.c_str());
        if (!loaded) {
            Debug::LogError("cannot load picture " + file + ": " + IMG_GetError());
            missing_.insert(address);
            return false;
        }
        w = loaded->w;
        h = loaded->h;
        if (resample_) {
            // Kept as decoded: a picture drawn through copies needs no texture of its own.
            p.source = AsArgb(loaded);
            if (!p.source) {
                Debug::LogError("cannot convert picture " + file + ": " + SDL_GetError());
                missing_.insert(address);
                return false;
            }
        } else {
            t = MakeTexture(loaded, "picture " + file);
            SDL_FreeSurface(loaded);
            decoded = true;
        }
    }
    if (!t && !p.source) {
        missing_.insert(address);
        return false;
    }
    p.c = {t, w, h};
    ++p.loads;
    ++decodes_;
    fullBytes_ += static_cast<size_t>(w) * h * 4;
    peakBytes_ = std::max(peakBytes_, fullBytes_ + scaledBytes_);
    if (decoded) released_ += static_cast<size_t>(w) * h * 4;
    return true;
}

void TextureCache::Drop(Picture& p, bool now) {
    if (!p.c.texture && !p.source) return;
    if (p.c.texture && now)
        SDL_DestroyTexture(p.c.texture);
    else if (p.c.texture)
        Free(p.c.texture);
    SDL_FreeSurface(p.source);  // read only while a copy is made, never by a frame's commands
    p.c.texture = nullptr;
    p.source = nullptr;
    fullBytes_ -= static_cast<size_t>(p.c.width) * p.c.height * 4;
    released_ += static_cast<size_t>(p.c.width) * p.c.height * 4;
}

void TextureCache::Free(SDL_Texture* t) {
    if (drawing_)
        deferred_.push_back(t);
    else
        SDL_DestroyTexture(t);
}

const CachedTexture* TextureCache::Scaled(const std::string& address, const SDL_Rect& part, int w,
                                          int h, SDL_Color tint) {
    if (!resample_ || w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxScaledPixels)
        return nullptr;
    Picture* p = Entry(address);
    if (!p) return nullptr;
    const Uint32 tintKey =
        Uint32(tint.r) << 24 | Uint32(tint.g) << 16 | Uint32(tint.b) << 8 | tint.a;
    const ScaledKey key{address, part.x, part.y, part.w, part.h, w, h, tintKey};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        if (it->second.lastUsed != frame_) ++it->second.frames;
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    if (tintKey != kUntinted) return Tinted(key, *p, tint);
    // A new size of a picture that already has a copy is a size animation (or a second place
    // that draws it at another size): its pixels stay warm from now on.
    if (p->copies > 0) p->warm = true;
    if (madeBytes_ + static_cast<size_t>(w) * h * 4 >= kNewScreenBytes) LeaveOldScreen(p);
    if (!Pixels(address, *p)) return nullptr;
    p->lastSource = frame_;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return nullptr;
    peakBytes_ = std::max(peakBytes_, fullBytes_ + scaledBytes_ + static_cast<size_t>(w) * h * 4);
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    SDL_Surface *source = nullptr, *out = nullptr;
    bool ok = p->source ? (from = p->source->pixels, fromPitch = p->source->pitch, true)
                        : SDL_LockTexture(p->c.texture, nullptr, &from, &fromPitch) == 0;
    if (ok) {
        if (SDL_LockTexture(t, nullptr, &to, &toPitch) == 0) {
            source = SDL_CreateRGBSurfaceWithFormatFrom(from, p->c.width, p->c.height, 32,
                                                        fromPitch, SDL_PIXELFORMAT_ARGB8888);
            out =
                SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Rect src = part;
            ok = source && out && SDL_SoftStretchLinear(source, &src, out, nullptr) == 0;
            SDL_UnlockTexture(t);
        } else {
            ok = false;
        }
        if (!p->source) SDL_UnlockTexture(p->c.texture);
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(out);
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A picture loaded just to make this copy (never drawn itself, so no command of this frame
    // refers to it) gives its pixels up at once: a screen's worth of pictures loaded in one
    // frame then never holds all of them at full size together. So does a screen's picture
    // loaded again when the screen comes back, its copies having gone with it.
    if (p->lastDrawn < 0 && !p->warm) {
        if (p->c.texture) SDL_DestroyTexture(p->c.texture);
        SDL_FreeSurface(p->source);
        p->c.texture = nullptr;
        p->source = nullptr;
        fullBytes_ -= static_cast<size_t>(p->c.width) * p->c.height * 4;
        released_ += static_cast<size_t>(p->c.width) * p->c.height * 4;
    }
    scaledBytes_ += static_cast<size_t>(w) * h * 4;
    madeBytes_ += static_cast<size_t>(w) * h * 4;
    ScaledEntry& e = scaled_[key];
    e.texture = {t, w, h};
    e.lastUsed = frame_;
    e.owner = p;
    ++p->copies;
    return &e.texture;
}

// A tinted copy is the part's untinted copy at the same size with the tint multiplied in, made
// from that copy (which is made first if need be, and stays while its tints are drawn): a hit's
// flash, which tints every part of the fighter hit anew each frame, then costs one pass over the
// copy's pixels, not a stretch of the picture, and needs none of the picture's full-size pixels.
// The tint stays in the copy's pixels rather than in SDL's colour and alpha modulation of the
// untinted copy: the software renderer blends a modulated copy several times slower than the
// making of a tinted one and its plain blit together (bench/RESULTS.md, "A part's tint").
const CachedTexture* TextureCache::Tinted(const ScaledKey& key, Picture& p, SDL_Color tint) {
    const SDL_Rect part{key.x, key.y, key.w, key.h};
    const CachedTexture* plain = Scaled(key.address, part, key.dw, key.dh);
    if (!plain) return nullptr;
    const int w = key.dw, h = key.dh;
    // A tint of the same part at the same size not drawn this frame (the flash's last step) lends
    // its texture: a new one is allocated and cleared first, which cost more than the tinting.
    ScaledKey first = key;
    first.tint = 0;
    auto reuse = scaled_.lower_bound(first);
    for (; reuse != scaled_.end(); ++reuse) {
        const ScaledKey& o = reuse->first;
        if (o.address != key.address || o.x != key.x || o.y != key.y || o.w != key.w ||
            o.h != key.h || o.dw != w || o.dh != h || o.tint == kUntinted) {
            reuse = scaled_.end();
            break;
        }
        if (reuse->second.lastUsed != frame_) break;
    }
    SDL_Texture* t = reuse != scaled_.end() ? reuse->second.texture.texture
                                            : SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                                SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(plain->texture, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(t, nullptr, &to, &toPitch) == 0) {
            TintRows(static_cast<const Uint8*>(from), fromPitch, static_cast<Uint8*>(to), toPitch,
                     w, h, tint);
            SDL_UnlockTexture(t);
            ok = true;
        }
        SDL_UnlockTexture(plain->texture);
    }
    if (reuse != scaled_.end()) {
        if (!ok) return nullptr;  // the lent copy is as it was
        auto node = scaled_.extract(reuse);
        node.key() = key;
        node.mapped().lastUsed = frame_;
        node.mapped().frames = 1;
        madeBytes_ += static_cast<size_t>(w) * h * 4;
        return &scaled_.insert(std::move(node)).position->second.texture;
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    scaledBytes_ += static_cast<size_t>(w) * h * 4;
    madeBytes_ += static_cast<size_t>(w) * h * 4;
    ScaledEntry& e = scaled_[key];
    e.texture = {t, w, h};
    e.lastUsed = frame_;
    e.owner = &p;
    ++p.copies;
    return &e.texture;
}

void TextureCache::Release(std::string_view address) {
    if (auto m = missing_.find(address); m != missing_.end()) missing_.erase(m);
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->first.address == address) {
            scaledBytes_ -=
                static_cast<size_t>(it->second.texture.width) * it->second.texture.height * 4;
            released_ +=
                static_cast<size_t>(it->second.texture.width) * it->second.texture.height * 4;
            Free(it->second.texture.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    auto it = textures_.find(address);
    if (it == textures_.end()) return;
    Drop(it->second);
    textures_.erase(it);
}

bool TextureCache::Hold(const std::string& address) {
    Picture* p = Entry(address);
    if (!p) return false;
    ++p->held;
    p->warm = true;
    if (!p->c.texture && !p->source && !missing_.count(address)) toDecode_.push_back(address);
    return true;
}

void TextureCache::Unhold(std::string_view address) {
    auto it = textures_.find(address);
    if (it == textures_.end() || it->second.held == 0) return;
    // From now on the rules of a picture loaded again: one still being resized (a fighter behind
    // the next screen) stays a while after its last use, one not resized lately goes now.
    --it->second.held;
}

bool TextureCache::IsLoaded(std::string_view address) const {
    return textures_.find(address) != textures_.end();
}

size_t TextureCache::held() const {
    return static_cast<size_t>(std::count_if(textures_.begin(), textures_.end(),
                                             [](const auto& e) { return e.second.held > 0; }));
}

size_t TextureCache::copiesOf(std::string_view address) const {
    auto it = textures_.find(address);
    return it == textures_.end() ? 0 : static_cast<size_t>(it->second.copies);
}

bool TextureCache::FullSizeKept(std::string_view address) const {
    auto it = textures_.find(address);
    return it != textures_.end() && (it->second.c.texture || it->second.source);
}

std::map<TextureCache::ScaledKey, TextureCache::ScaledEntry>::iterator TextureCache::EraseCopy(
    std::map<ScaledKey, ScaledEntry>::iterator it) {
    const size_t bytes =
        static_cast<size_t>(it->second.texture.width) * it->second.texture.height * 4;
    scaledBytes_ -= bytes;
    released_ += bytes;
    deferred_.push_back(it->second.texture.texture);
    --it->second.owner->copies;
    return scaled_.erase(it);
}

// A frame making a screenful of new copies shows a new screen: the copies not drawn in it so far
// belong to the screen it left and go now rather than once it is drawn, so that the new screen's
// pictures are not decoded and copied while the old screen's copies are all still there. None
// of them is in this frame's commands, so they are freed at once, and so are the pictures not
// held that the frame has not drawn or resampled so far (but the source of the copy about to be
// made). One that the new screen does draw further on is made again.
void TextureCache::LeaveOldScreen(const Picture* source) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.lastUsed == frame_) {
            ++it;
            continue;
        }
        const size_t bytes =
            static_cast<size_t>(it->second.texture.width) * it->second.texture.height * 4;
        scaledBytes_ -= bytes;
        released_ += bytes;
        SDL_DestroyTexture(it->second.texture.texture);
        --it->second.owner->copies;
        it = scaled_.erase(it);
    }
    for (auto& [address, p] : textures_)
        if (&p != source && p.held == 0 && p.lastSource != frame_ && p.lastDrawn != frame_) {
            Drop(p, true);
            p.warm = false;
        }
}

// Copies not drawn this frame go when they were drawn in one frame only, when another size of
// the same part of the picture was drawn this frame instead (the steps of a size animation that
// each lasted a few frames), or when they have not been drawn for kUnusedFrames; of the others,
// the longest unused go first until the rest fit the budget. An untinted copy whose tint was
// drawn counts as drawn: the next step of a fade or a flash is made from it.
void TextureCache::TrimScaled() {
    std::vector<decltype(scaled_)::iterator> unused;
    for (auto group = scaled_.begin(); group != scaled_.end();) {
        // The copies of one part of one picture are neighbours in the map.
        auto end = std::next(group);
        bool drawn = group->second.lastUsed == frame_;
        const ScaledKey& k = group->first;
        for (; end != scaled_.end(); ++end) {
            const ScaledKey& o = end->first;
            if (o.address != k.address || o.x != k.x || o.y != k.y || o.w != k.w || o.h != k.h)
                break;
            drawn = drawn || end->second.lastUsed == frame_;
        }
        // Of one size, the tinted copies come before the untinted one, their source.
        bool tintDrawn = false;
        for (auto it = group; it != end;) {
            ScaledEntry& e = it->second;
            if (it == group || it->first.dw != std::prev(it)->first.dw ||
                it->first.dh != std::prev(it)->first.dh)
                tintDrawn = false;
            if (e.lastUsed == frame_) {
                tintDrawn = true;
                ++it;
            } else if (it->first.tint == kUntinted && tintDrawn) {
                e.lastUsed = frame_;  // the source of the tinted copy drawn: it stays with it
                ++it;
            } else if (drawn || e.frames == 1 || frame_ - e.lastUsed >= kUnusedFrames ||
                       madeBytes_ >= kNewScreenBytes) {
                it = EraseCopy(it);
            } else {
                unused.push_back(it++);
            }
        }
        group = end;
    }
    madeBytes_ = 0;
    if (scaledBytes_ <= scaledBudget_) return;
    std::stable_sort(unused.begin(), unused.end(),
                     [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : unused) {
        if (scaledBytes_ <= scaledBudget_) break;
        EraseCopy(it);
    }
}

void TextureCache::EndFrame() {
    drawing_ = false;
    const bool newScreen = madeBytes_ >= kNewScreenBytes;
    leftScreen_ = newScreen;
    TrimScaled();
    // A picture no longer resized gives its pixels up and is cold again: when its screen comes
    // back, its copies are made from a fresh decode that goes at once. So does one that a new
    // screen does not draw: it belonged to the screen that was left, like the copies.
    if (resample_)
        for (auto& [address, p] : textures_)
            if ((p.c.texture || p.source) && p.held == 0 &&
                (newScreen ? p.lastSource != frame_ && p.lastDrawn != frame_
                           : frame_ - p.lastSource >= (p.warm ? kWarmFrames : 0) &&
                                 (p.lastDrawn < 0 || frame_ - p.lastDrawn >= kIdleFrames))) {
                Drop(p);
                p.warm = false;
            }
    ++frame_;
    for (SDL_Texture* t : deferred_) SDL_DestroyTexture(t);
    deferred_.clear();
    if (released_ >= kReturnBytes) ReturnFreePages();
    released_ = 0;
    // Pictures held while the frame was made are decoded now that it is drawn: a screen holds
    // its pictures as it starts, in the frame that first draws it, whose new copies and the
    // copies of the screen it leaves would otherwise share the moment with them.
    std::vector<std::string> held;
    held.swap(toDecode_);
    for (const std::string& address : held)
        if (auto it = textures_.find(address); it != textures_.end() && it->second.held > 0)
            Pixels(address, it->second);
}

void TextureCache::Clear() {
    for (auto& [key, e] : scaled_) Free(e.texture.texture);
    scaled_.clear();
    scaledBytes_ = 0;
    for (auto& [address, p] : textures_) Drop(p);
    textures_.clear();
    fullBytes_ = 0;
    missing_.clear();
    toDecode_.clear();
    if (!drawing_) EndFrame();
}

void Textures::Release(std::string_view address) {
    for (TextureCache* c : Caches()) c->Release(address);
    if (auto it = Registry().find(address); it != Registry().end()) Registry().erase(it);
}

bool Textures::Register(const std::string& address, SDL_Surface* picture) {
    if (!picture) return false;
    SDL_Surface* copy = SDL_DuplicateSurface(picture);
    if (!copy) {
        Debug::LogError("cannot keep picture '" + address + "': " + SDL_GetError());
        return false;
    }
    Release(address);
    Registry()[address].reset(copy);
    return true;
}

SDL_Surface* Textures::Registered(std::string_view address) {
    auto it = Registry().find(address);
    return it == Registry().end() ? nullptr : it->second.get();
}

void Textures::Hold(const std::string& address) {
    for (TextureCache* c : Caches()) c->Hold(address);
}

void Textures::Unhold(std::string_view address) {
    for (TextureCache* c : Caches()) c->Unhold(address);
}

bool Textures::IsLoaded(std::string_view address) {
    return std::any_of(Caches().begin(), Caches().end(),
                       [&](TextureCache* c) { return c->IsLoaded(address); });
}

}  // namespace gd
