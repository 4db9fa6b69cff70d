// A probe preloaded into a program (LD_PRELOAD=libgearduel-sdlprobe.so) that counts the SDL
// drawing calls it makes, the destination area they cover and the CPU time spent inside SDL, and
// stamps every SDL_RenderPresent with the wall clock. bench/compare.sh runs the game and its
// replay floor under it, so that both are seen to issue the same calls.
//   GD_PROBE_OUT=FILE   where the lines go (nothing is written without it)
//   GD_PROBE_T0=NS      CLOCK_REALTIME in ns just before exec (date +%s%N); stamps count from it
// One line per present:
//   present N MS copies C turned T geometry G triangles V area A sdl_us U stretches S stretch_us SU
// MS: wall ms since GD_PROBE_T0; C, T, G: SDL_RenderCopy, SDL_RenderCopyEx, SDL_RenderGeometry
// calls since the last present (their F variants too); V: triangles of the geometry calls; A: the
// copies' destination area in output pixels; U: thread CPU µs inside the SDL calls counted here,
// the present included; S, SU: SDL_SoftStretchLinear calls (resampled copies made outside the
// drawing calls) and their CPU µs. And one line per picture decoded from a file (IMG_Load):
//   decode MS us U FILE
//
// It also records one frame for bench/Replay.cpp to replay (bench/FrameFile.h has the format):
//   GD_PROBE_RECORD=FILE        write the frame there
//   GD_PROBE_RECORD_WHEN=PATH   record the frame that begins after PATH comes to exist
//     (without it: the frame after GD_PROBE_RECORD_AT ms since GD_PROBE_T0, default 8000)
// Every drawing and drawing-state call of that frame is kept in order, exactly as made, and at
// its present the pixels of every texture it used are read back (drawn into a target texture
// and read), with each texture's state as the frame found it.
#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

#include "FrameFile.h"

namespace {

struct Counts {
    long copies = 0, turned = 0, geometry = 0, triangles = 0, stretches = 0;
    double area = 0, sdlNs = 0, stretchNs = 0;
} now;
long presents = 0;
FILE* out = nullptr;
long long t0 = 0;
bool ready = false;

void Init();
FILE* out_file() {
    return out;
}

void Init() {
    if (ready) return;
    ready = true;
    if (const char* path = std::getenv("GD_PROBE_OUT")) out = std::fopen(path, "w");
    if (const char* t = std::getenv("GD_PROBE_T0")) t0 = std::atoll(t);
}

long long Ns(clockid_t c) {
    timespec ts;
    clock_gettime(c, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Times one call of the real function into now.sdlNs.
template <typename F, typename... A>
auto Timed(F f, A... a) {
    const long long s = Ns(CLOCK_THREAD_CPUTIME_ID);
    auto r = f(a...);
    now.sdlNs += static_cast<double>(Ns(CLOCK_THREAD_CPUTIME_ID) - s);
    return r;
}

double AreaOf(SDL_Renderer* r, const SDL_Rect* d) {
    if (d) return static_cast<double>(d->w) * d->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return static_cast<double>(w) * h;
}
double AreaOf(SDL_Renderer* r, const SDL_FRect* d) {
    if (d) return static_cast<double>(d->w) * d->h;
    return AreaOf(r, static_cast<const SDL_Rect*>(nullptr));
}

// The recorder. Its own calls into SDL go through the real functions, not these wrappers.
struct Recorder {
    std::string path, when;
    double at = 8000;
    bool armed = false, recording = false, done = false;
    frame::File file;
    std::map<SDL_Texture*, uint32_t> ids;
    std::vector<SDL_Texture*> order;
    SDL_Renderer* renderer = nullptr;
} rec;

bool RecorderWanted() {
    static bool wanted = [] {
        const char* p = std::getenv("GD_PROBE_RECORD");
        if (!p || !*p) return false;
        rec.path = p;
        if (const char* w = std::getenv("GD_PROBE_RECORD_WHEN")) rec.when = w;
        if (const char* a = std::getenv("GD_PROBE_RECORD_AT")) rec.at = std::atof(a);
        return true;
    }();
    return wanted && !rec.done;
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The texture's number in the recording, its state taken the first time the frame uses it.
uint32_t Tex(SDL_Texture* t) {
    if (!t) return 0;
    if (auto it = rec.ids.find(t); it != rec.ids.end()) return it->second;
    frame::Texture info;
    Uint32 format = 0;
    int access = 0;
    SDL_QueryTexture(t, &format, &access, &info.w, &info.h);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(t, &blend);
    info.blend = static_cast<uint32_t>(blend);
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(t, &scale);
    info.scale = static_cast<uint32_t>(scale);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    info.mod[0] = r;
    info.mod[1] = g;
    info.mod[2] = b;
    info.mod[3] = a;
    rec.file.textures.push_back(std::move(info));
    rec.order.push_back(t);
    const uint32_t id = static_cast<uint32_t>(rec.order.size());
    rec.ids[t] = id;
    return id;
}

// Reads a texture's pixels by drawing it, unblended and unmodulated, into a target texture.
void ReadPixels(SDL_Texture* t, frame::Texture& out) {
    if (!out.pixels.empty() || out.w <= 0 || out.h <= 0) return;
    static auto setTarget = Real<decltype(&SDL_SetRenderTarget)>("SDL_SetRenderTarget");
    static auto copy = Real<decltype(&SDL_RenderCopy)>("SDL_RenderCopy");
    static auto setBlend = Real<decltype(&SDL_SetTextureBlendMode)>("SDL_SetTextureBlendMode");
    static auto setColor = Real<decltype(&SDL_SetTextureColorMod)>("SDL_SetTextureColorMod");
    static auto setAlpha = Real<decltype(&SDL_SetTextureAlphaMod)>("SDL_SetTextureAlphaMod");
    static auto setClip = Real<decltype(&SDL_RenderSetClipRect)>("SDL_RenderSetClipRect");
    SDL_Renderer* r = rec.renderer;
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.w, out.h);
    if (!target) return;
    SDL_BlendMode blend;
    Uint8 cr, cg, cb, ca;
    SDL_GetTextureBlendMode(t, &blend);
    SDL_GetTextureColorMod(t, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(t, &ca);
    setBlend(t, SDL_BLENDMODE_NONE);
    setColor(t, 255, 255, 255);
    setAlpha(t, 255);
    out.pixels.assign(static_cast<size_t>(out.w) * out.h, 0);
    if (setTarget(r, target) == 0) {
        setClip(r, nullptr);
        copy(r, t, nullptr, nullptr);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), out.w * 4);
        setTarget(r, nullptr);
    }
    setBlend(t, blend);
    setColor(t, cr, cg, cb);
    setAlpha(t, ca);
    SDL_DestroyTexture(target);
}

frame::Op& Op(frame::Kind kind, SDL_Texture* t = nullptr) {
    frame::Op& op = rec.file.ops.emplace_back();
    op.kind = static_cast<uint32_t>(kind);
    op.texture = Tex(t);
    return op;
}

void PutRect(frame::Op& op, int slot, const SDL_Rect* r) {
    op.has[slot] = r ? 1 : 0;
    if (r) {
        op.i[slot * 4 + 0] = r->x;
        op.i[slot * 4 + 1] = r->y;
        op.i[slot * 4 + 2] = r->w;
        op.i[slot * 4 + 3] = r->h;
    }
}
void PutRect(frame::Op& op, int slot, const SDL_FRect* r) {
    op.has[slot] = r ? 1 : 0;
    if (r) {
        op.f[slot * 4 + 0] = r->x;
        op.f[slot * 4 + 1] = r->y;
        op.f[slot * 4 + 2] = r->w;
        op.f[slot * 4 + 3] = r->h;
    }
}

bool Recording() {
    return RecorderWanted() && rec.recording;
}

// At each present: arms the recorder for the next frame, or finishes the recorded one.
void AtPresent(SDL_Renderer* r) {
    if (!RecorderWanted()) return;
    if (rec.recording) {
        for (size_t i = 0; i < rec.order.size(); ++i)
            if (rec.order[i]) ReadPixels(rec.order[i], rec.file.textures[i]);
        SDL_GetRendererOutputSize(r, &rec.file.width, &rec.file.height);
        std::string error;
        if (!frame::Write(rec.path, rec.file, error))
            std::fprintf(stderr, "sdlprobe: %s\n", error.c_str());
        rec.recording = false;
        rec.done = true;
        rec.file = {};
        rec.ids.clear();
        rec.order.clear();
        return;
    }
    struct stat st;
    const bool due = !rec.when.empty()
                         ? stat(rec.when.c_str(), &st) == 0
                         : t0 > 0 && static_cast<double>(Ns(CLOCK_REALTIME) - t0) / 1e6 >= rec.at;
    if (due) {
        rec.recording = true;
        rec.renderer = r;
    }
}

}  // namespace

extern "C" {

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
    static auto f = Next<decltype(&SDL_RenderCopy)>("SDL_RenderCopy");
    if (Recording()) {
        frame::Op& op = Op(frame::Kind::Copy, t);
        PutRect(op, 0, s);
        PutRect(op, 1, d);
    }
    ++now.copies;
    now.area += AreaOf(r, d);
    return Timed(f, r, t, s, d);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d) {
    static auto f = Next<decltype(&SDL_RenderCopyF)>("SDL_RenderCopyF");
    if (Recording()) {
        frame::Op& op = Op(frame::Kind::CopyF, t);
        PutRect(op, 0, s);
        PutRect(op, 1, d);
    }
    ++now.copies;
    now.area += AreaOf(r, d);
    return Timed(f, r, t, s, d);
}

int SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d,
                     double angle, const SDL_Point* c, SDL_RendererFlip flip) {
    static auto f = Next<decltype(&SDL_RenderCopyEx)>("SDL_RenderCopyEx");
    if (Recording()) {
        frame::Op& op = Op(frame::Kind::CopyEx, t);
        PutRect(op, 0, s);
        PutRect(op, 1, d);
        op.angle = angle;
        op.has[2] = c ? 1 : 0;
        if (c) {
            op.f[8] = static_cast<float>(c->x);
            op.f[9] = static_cast<float>(c->y);
        }
        op.flip = static_cast<uint32_t>(flip);
    }
    ++now.turned;
    now.area += AreaOf(r, d);
    return Timed(f, r, t, s, d, angle, c, flip);
}

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d,
                      double angle, const SDL_FPoint* c, SDL_RendererFlip flip) {
    static auto f = Next<decltype(&SDL_RenderCopyExF)>("SDL_RenderCopyExF");
    if (Recording()) {
        frame::Op& op = Op(frame::Kind::CopyExF, t);
        PutRect(op, 0, s);
        PutRect(op, 1, d);
        op.angle = angle;
        op.has[2] = c ? 1 : 0;
        if (c) {
            op.f[8] = c->x;
            op.f[9] = c->y;
        }
        op.flip = static_cast<uint32_t>(flip);
    }
    ++now.turned;
    now.area += AreaOf(r, d);
    return Timed(f, r, t, s, d, angle, c, flip);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx,
                       int ni) {
    static auto f = Next<decltype(&SDL_RenderGeometry)>("SDL_RenderGeometry");
    if (Recording()) {
        frame::Op& op = Op(frame::Kind::Geometry, t);
        op.vertices.assign(v, v + (nv > 0 ? nv : 0));
        if (idx) op.indices.assign(idx, idx + (ni > 0 ? ni : 0));
        op.has[0] = idx ? 1 : 0;
    }
    ++now.geometry;
    now.triangles += (idx ? ni : nv) / 3;
    return Timed(f, r, t, v, nv, idx, ni);
}

int SDL_RenderClear(SDL_Renderer* r) {
    static auto f = Next<decltype(&SDL_RenderClear)>("SDL_RenderClear");
    if (Recording()) Op(frame::Kind::Clear);
    return Timed(f, r);
}

int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    static auto f = Next<decltype(&SDL_RenderFillRect)>("SDL_RenderFillRect");
    if (Recording()) PutRect(Op(frame::Kind::FillRect), 0, rect);
    return Timed(f, r, rect);
}

int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    static auto f = Next<decltype(&SDL_RenderFillRectF)>("SDL_RenderFillRectF");
    if (Recording()) PutRect(Op(frame::Kind::FillRectF), 0, rect);
    return Timed(f, r, rect);
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    static auto f = Next<decltype(&SDL_RenderSetClipRect)>("SDL_RenderSetClipRect");
    if (Recording()) PutRect(Op(frame::Kind::Clip), 0, rect);
    return Timed(f, r, rect);
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
    static auto f = Next<decltype(&SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor");
    if (Recording()) {
        frame::Op& op = Op(frame::Kind::DrawColor);
        op.i[0] = cr;
        op.i[1] = cg;
        op.i[2] = cb;
        op.i[3] = ca;
    }
    return Timed(f, r, cr, cg, cb, ca);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    static auto f = Next<decltype(&SDL_SetRenderDrawBlendMode)>("SDL_SetRenderDrawBlendMode");
    if (Recording()) Op(frame::Kind::DrawBlend).i[0] = static_cast<int>(mode);
    return Timed(f, r, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 cr, Uint8 cg, Uint8 cb) {
    static auto f = Next<decltype(&SDL_SetTextureColorMod)>("SDL_SetTextureColorMod");
    if (Recording()) {
        frame::Op& op = Op(frame::Kind::ColorMod, t);
        op.i[0] = cr;
        op.i[1] = cg;
        op.i[2] = cb;
    }
    return Timed(f, t, cr, cg, cb);
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a) {
    static auto f = Next<decltype(&SDL_SetTextureAlphaMod)>("SDL_SetTextureAlphaMod");
    if (Recording()) Op(frame::Kind::AlphaMod, t).i[0] = a;
    return Timed(f, t, a);
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    static auto f = Next<decltype(&SDL_SetTextureBlendMode)>("SDL_SetTextureBlendMode");
    if (Recording()) Op(frame::Kind::TextureBlend, t).i[0] = static_cast<int>(mode);
    return Timed(f, t, mode);
}

int SDL_SetTextureScaleMode(SDL_Texture* t, SDL_ScaleMode mode) {
    static auto f = Next<decltype(&SDL_SetTextureScaleMode)>("SDL_SetTextureScaleMode");
    if (Recording()) Op(frame::Kind::TextureScale, t).i[0] = static_cast<int>(mode);
    return Timed(f, t, mode);
}

void SDL_DestroyTexture(SDL_Texture* t) {
    static auto f = Next<decltype(&SDL_DestroyTexture)>("SDL_DestroyTexture");
    // A texture the recorded frame used and drops before its end: its pixels are read now.
    if (Recording())
        if (auto it = rec.ids.find(t); it != rec.ids.end()) {
            ReadPixels(t, rec.file.textures[it->second - 1]);
            rec.order[it->second - 1] = nullptr;
            rec.ids.erase(it);
        }
    f(t);
}

// Resampling done outside the drawing calls (the game's copies of pictures at their size on
// screen): counted and timed apart.
int SDL_SoftStretchLinear(SDL_Surface* src, const SDL_Rect* sr, SDL_Surface* dst,
                          const SDL_Rect* dr) {
    static auto f = Next<decltype(&SDL_SoftStretchLinear)>("SDL_SoftStretchLinear");
    const long long s = Ns(CLOCK_THREAD_CPUTIME_ID);
    const int r = f(src, sr, dst, dr);
    ++now.stretches;
    now.stretchNs += static_cast<double>(Ns(CLOCK_THREAD_CPUTIME_ID) - s);
    return r;
}

// Pictures decoded from files, with the wall ms each was asked for at.
SDL_Surface* IMG_Load(const char* file) {
    static auto f = Next<SDL_Surface* (*)(const char*)>("IMG_Load");
    Init();
    const long long s = Ns(CLOCK_THREAD_CPUTIME_ID);
    SDL_Surface* picture = f(file);
    if (out_file())
        std::fprintf(out_file(), "decode %.1f us %.0f %s\n",
                     t0 > 0 ? static_cast<double>(Ns(CLOCK_REALTIME) - t0) / 1e6 : 0.0,
                     static_cast<double>(Ns(CLOCK_THREAD_CPUTIME_ID) - s) / 1000, file);
    return picture;
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static auto f = Next<decltype(&SDL_RenderPresent)>("SDL_RenderPresent");
    Init();
    const long long s = Ns(CLOCK_THREAD_CPUTIME_ID);
    f(r);
    now.sdlNs += static_cast<double>(Ns(CLOCK_THREAD_CPUTIME_ID) - s);
    ++presents;
    AtPresent(r);
    if (out) {
        std::fprintf(out,
                     "present %ld %.1f copies %ld turned %ld geometry %ld triangles %ld area %.0f "
                     "sdl_us %.0f stretches %ld stretch_us %.0f\n",
                     presents, t0 > 0 ? static_cast<double>(Ns(CLOCK_REALTIME) - t0) / 1e6 : 0.0,
                     now.copies, now.turned, now.geometry, now.triangles, now.area,
                     now.sdlNs / 1000, now.stretches, now.stretchNs / 1000);
        std::fflush(out);
    }
    now = Counts{};
}
}
