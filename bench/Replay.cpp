// The floor of bench/compare.sh: one of the game's own frames, recorded at SDL's boundary by the
// probe (bench/SdlProbe.cpp, GD_PROBE_RECORD), replayed with raw SDL calls and nothing else, at
// 30 fps, in a window of the recorded size with the renderer the game's window would get.
//   gearduel-bench-replay FRAME SECONDS    SECONDS 0: one frame, then quit
// Prints "renderer NAME (why)", the frame's calls ("frame: N copies, N turned, N geometry"),
// then "frames N".
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "FrameFile.h"
#include "platform/render/RendererChoice.h"

namespace {

// Slot n of an op occupies i[n * 4] to i[n * 4 + 3], so slot 1, a copy's destination, is i[4] to
// i[7]. The result is null where the recorded call passed null, which SDL takes as the whole
// texture or target. Otherwise it points into the caller's r, which must outlive the SDL call.
const SDL_Rect* RectOf(const frame::Op& o, int slot, SDL_Rect& r) {
    if (!o.has[slot]) return nullptr;
    r = {o.i[slot * 4], o.i[slot * 4 + 1], o.i[slot * 4 + 2], o.i[slot * 4 + 3]};
    return &r;
}
// Same slots as RectOf, but in the float array: slot 1 is f[4] to f[7], which leaves f[8] and f[9]
// for the centre of a turned copy.
const SDL_FRect* FRectOf(const frame::Op& o, int slot, SDL_FRect& r) {
    if (!o.has[slot]) return nullptr;
    r = {o.f[slot * 4], o.f[slot * 4 + 1], o.f[slot * 4 + 2], o.f[slot * 4 + 3]};
    return &r;
}

// Issues the recorded calls in order without presenting; main presents after each pass. Renderer
// and texture state set by one op holds for the ops after it, so the order can't change. The
// textures must be in the order of file.textures, because ops refer to them by position.
void Replay(SDL_Renderer* r, const frame::File& file, const std::vector<SDL_Texture*>& textures) {
    for (const frame::Op& o : file.ops) {
        // Texture numbers count from 1, and 0 stands for a call made without a texture: number 3
        // is textures[2].
        SDL_Texture* t = o.texture ? textures[o.texture - 1] : nullptr;
        SDL_Rect a, b;
        SDL_FRect fb;
        // Read for every op, but passed on only when has[2] is set; with a null centre SDL turns
        // about the middle of the destination. The probe keeps integer centres as floats too,
        // hence the cast back below.
        SDL_FPoint centre{o.f[8], o.f[9]};
        SDL_Point icentre{static_cast<int>(o.f[8]), static_cast<int>(o.f[9])};
        switch (static_cast<frame::Kind>(o.kind)) {
            case frame::Kind::Clear:
                SDL_RenderClear(r);
                break;
            case frame::Kind::DrawColor:
                SDL_SetRenderDrawColor(r, static_cast<Uint8>(o.i[0]), static_cast<Uint8>(o.i[1]),
                                       static_cast<Uint8>(o.i[2]), static_cast<Uint8>(o.i[3]));
                break;
            case frame::Kind::DrawBlend:
                SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(o.i[0]));
                break;
            case frame::Kind::Clip:
                // A null rectangle here turns clipping off.
                SDL_RenderSetClipRect(r, RectOf(o, 0, a));
                break;
            case frame::Kind::FillRect:
                SDL_RenderFillRect(r, RectOf(o, 0, a));
                break;
            case frame::Kind::FillRectF:
                SDL_RenderFillRectF(r, FRectOf(o, 0, fb));
                break;
            case frame::Kind::ColorMod:
                SDL_SetTextureColorMod(t, static_cast<Uint8>(o.i[0]), static_cast<Uint8>(o.i[1]),
                                       static_cast<Uint8>(o.i[2]));
                break;
            case frame::Kind::AlphaMod:
                SDL_SetTextureAlphaMod(t, static_cast<Uint8>(o.i[0]));
                break;
            case frame::Kind::TextureBlend:
                SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(o.i[0]));
                break;
            case frame::Kind::TextureScale:
                SDL_SetTextureScaleMode(t, static_cast<SDL_ScaleMode>(o.i[0]));
                break;
            case frame::Kind::Copy:
                // Source and destination need separate storage, as both pointers are in use during
                // the one call.
                SDL_RenderCopy(r, t, RectOf(o, 0, a), RectOf(o, 1, b));
                break;
            case frame::Kind::CopyF:
                SDL_RenderCopyF(r, t, RectOf(o, 0, a), FRectOf(o, 1, fb));
                break;
            case frame::Kind::CopyEx:
                SDL_RenderCopyEx(r, t, RectOf(o, 0, a), RectOf(o, 1, b), o.angle,
                                 o.has[2] ? &icentre : nullptr,
                                 static_cast<SDL_RendererFlip>(o.flip));
                break;
            case frame::Kind::CopyExF:
                SDL_RenderCopyExF(r, t, RectOf(o, 0, a), FRectOf(o, 1, fb), o.angle,
                                  o.has[2] ? &centre : nullptr,
                                  static_cast<SDL_RendererFlip>(o.flip));
                break;
            case frame::Kind::Geometry:
                // has[0] tells whether the call had an index list. Without one, SDL takes the
                // vertices three at a time in order.
                SDL_RenderGeometry(r, t, o.vertices.data(), static_cast<int>(o.vertices.size()),
                                   o.has[0] ? o.indices.data() : nullptr,
                                   static_cast<int>(o.indices.size()));
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gearduel-bench-replay FRAME SECONDS\n");
        return 2;
    }
    frame::File file;
    std::string error;
    if (!frame::Read(argv[1], file, error)) {
        std::fprintf(stderr, "replay: %s\n", error.c_str());
        return 1;
    }
    // Text that isn't a number gives 0, and so a single frame.
    const double seconds = std::atof(argv[2]);
    // Has to be set before the renderer is created, which is when SDL reads it. Presents then
    // don't wait for the display, and the loop below sets the pace.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "replay: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("replay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, file.width,
                         file.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    std::string why;
    // A failed window gives a null renderer too, so the one check below covers both failures.
    SDL_Renderer* renderer = window ? gd::CreateChosenRenderer(window, &why) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "replay: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        std::printf("renderer %s (%s)\n", info.name, why.c_str());
    // The textures as the frame found them: pixels, blending, sampling, modulation.
    std::vector<SDL_Texture*> textures;
    for (const frame::Texture& t : file.textures) {
        // SDL refuses a texture with a zero side, hence the minimum of 1. The format matches the
        // one the probe reads pixels back in.
        SDL_Texture* tex =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              t.w > 0 ? t.w : 1, t.h > 0 ? t.h : 1);
        if (!tex) {
            std::fprintf(stderr, "replay: %s\n", SDL_GetError());
            return 1;
        }
        // The pitch is in bytes at 4 per pixel: a row 100 pixels wide takes 400.
        if (!t.pixels.empty()) SDL_UpdateTexture(tex, nullptr, t.pixels.data(), t.w * 4);
        SDL_SetTextureBlendMode(tex, static_cast<SDL_BlendMode>(t.blend));
        SDL_SetTextureScaleMode(tex, static_cast<SDL_ScaleMode>(t.scale));
        SDL_SetTextureColorMod(tex, t.mod[0], t.mod[1], t.mod[2]);
        SDL_SetTextureAlphaMod(tex, t.mod[3]);
        // Each texture must land at its recorded position. That is why a failed creation ends the
        // program: skipping one would shift every later number.
        textures.push_back(tex);
    }
    int copies = 0, turned = 0, geometry = 0;
    for (const frame::Op& o : file.ops) {
        const auto k = static_cast<frame::Kind>(o.kind);
        copies += k == frame::Kind::Copy || k == frame::Kind::CopyF;
        turned += k == frame::Kind::CopyEx || k == frame::Kind::CopyExF;
        geometry += k == frame::Kind::Geometry;
    }
    std::printf("frame: %zu textures, %zu calls: %d copies, %d turned, %d geometry\n",
                file.textures.size(), file.ops.size(), copies, turned, geometry);
    // Output to a pipe or file is buffered, so without this the lines above could stay unseen
    // until the run ends.
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // The cast drops the fraction of a clock tick: with a nanosecond clock the period is
    // 33,333,333 ns.
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
    auto next = start;
    long frames = 0;
    bool quit = false;
    // The test comes last, so SECONDS 0 still draws one frame. A quit event also lets the current
    // frame finish first.
    do {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        Replay(renderer, file, textures);
        SDL_RenderPresent(renderer);
        ++frames;
        // The deadline moves on from the previous deadline, not from the present time, so drawing
        // time doesn't add to the period: a frame that takes 10 ms sleeps for about 23. After a
        // late frame the sleep returns at once until the schedule is caught up.
        next += period;
        std::this_thread::sleep_until(next);
    } while (!quit && Clock::now() - start < std::chrono::duration<double>(seconds));
    std::printf("frames %ld\n", frames);
    // Textures go before their renderer, since destroying the renderer frees its remaining
    // textures and would leave these pointers dangling.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
