// The least a window can cost that draws what one of the game's frames draws: the same number of
// textured, alpha-blended quads (as many of them tinted, as many turned) over the same share of
// the screen, and the same number of text lines (rendered once, then copied), with the renderer
// the game's window picks, at 30 fps. bench/compare.sh sets the game against it.
//   gearduel-bench-floor QUADS TINTED TEXTS COVERAGE SECONDS [TURNED TURNED_COVERAGE]
//     TINTED: how many of the quads are tinted or faded (the others are copied as they are)
//     COVERAGE: the upright quads' total area in screenfuls (the game's draw list reports it)
//     SECONDS 0: draw and present one frame, then quit (the start-up measurement)
//     TURNED: how many of the quads are turned (a skeleton's parts), 0 unless given; they are
//       the first ones, so the tinted ones are among them as far as they go (the game's tinted
//       parts are its fighters' far limbs)
//     TURNED_COVERAGE: the turned quads' own total area in screenfuls
//   prints "renderer NAME" (after "SDL_RENDER_DRIVER=X, " when that variable chose it) and
//   "frames N"
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/render/SoftwareGl.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;  // the game's window
constexpr int kTextures = 4;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An n x n picture with a soft alpha edge, so that blending does real work.
SDL_Texture* MakeTexture(SDL_Renderer* r, int seed, int n, float tint = 1) {
    std::vector<Uint32> pixels(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x - n / 2.0f) / (n / 2.0f), dy = (y - n / 2.0f) / (n / 2.0f);
            const float a = std::clamp(1.2f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const Uint32 c = static_cast<Uint32>(((x * 2 + seed * 60) & 255) * tint) << 16 |
                             static_cast<Uint32>(((y * 2) & 255) * tint) << 8 |
                             static_cast<Uint32>(((seed * 90) & 255) * tint);
            pixels[y * n + x] = static_cast<Uint32>(a * 255) << 24 | c;
        }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), n * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

struct Line {
    SDL_Texture* texture;
    SDL_Rect at;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 8) {
        std::fprintf(stderr,
                     "usage: gearduel-bench-floor QUADS TINTED TEXTS COVERAGE SECONDS "
                     "[TURNED TURNED_COVERAGE]\n");
        return 2;
    }
    const int quads = std::max(0, std::atoi(argv[1]));
    const int tinted = std::max(0, std::atoi(argv[2]));
    const int texts = std::max(0, std::atoi(argv[3]));
    const double coverage = std::max(0.0, std::atof(argv[4]));
    const double seconds = std::atof(argv[5]);
    const int turned = argc > 6 ? std::clamp(std::atoi(argv[6]), 0, quads) : 0;
    const double turnedCoverage = argc > 7 ? std::max(0.0, std::atof(argv[7])) : 0;

    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    // A driver named in SDL_RENDER_DRIVER is kept, as the game's window keeps it.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = asked && *asked;
    if (renderer && !chosen && gd::OnSoftwareGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (chosen) std::printf("SDL_RENDER_DRIVER=%s, ", asked);
        std::printf("renderer %s\n", info.name);
    }

    // The quads, laid out once. The game copies its upright quads from pictures it keeps scaled
    // to their size on screen, and turns its turned ones from such pictures; the floor's
    // pictures are made at that size too, one size for the upright quads and one for the turned.
    auto sideOf = [](double screenfuls, int n) {
        return n > 0 ? std::max(1, static_cast<int>(
                                       std::lround(std::sqrt(screenfuls * kWidth * kHeight / n))))
                     : 1;
    };
    const int side = sideOf(coverage, quads - turned), turnedSide = sideOf(turnedCoverage, turned);
    // A turned quad is drawn with SDL_RenderCopyEx from a picture at its size; a tinted one
    // from a picture with the tint already in it (the renderer turns a tinted picture slowly).
    SDL_Texture* textures[kTextures];
    SDL_Texture* turnedTextures[kTextures];
    SDL_Texture* tintedTextures[kTextures];
    for (int i = 0; i < kTextures; ++i)
        if (!(textures[i] = MakeTexture(renderer, i, side)) ||
            !(turnedTextures[i] = MakeTexture(renderer, i, turnedSide)) ||
            !(tintedTextures[i] = MakeTexture(renderer, i, turnedSide, 0.8f))) {
            std::fprintf(stderr, "floor: %s\n", SDL_GetError());
            return 1;
        }

    std::vector<SDL_Rect> rects;
    for (int q = 0; q < quads; ++q) {
        const int s = q < turned ? turnedSide : side;
        rects.push_back(
            {(q * 97) % std::max(1, kWidth - s), (q * 173) % std::max(1, kHeight - s), s, s});
    }

    std::vector<Line> lines;
    if (texts > 0) {
        TTF_Font* font = TTF_OpenFont(kFont, 22);
        if (!font) {
            std::fprintf(stderr, "floor: %s\n", TTF_GetError());
            return 1;
        }
        for (int i = 0; i < texts; ++i) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, i % 2 ? "Hp 1200  Atk 88" : "Level 12",
                                                    SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
            lines.push_back(
                {t, {(i * 131) % (kWidth - s->w), (i * 61) % (kHeight - s->h), s->w, s->h}});
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(font);
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
    auto next = start;
    long frames = 0;
    bool quit = false;
    do {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 20, 18, 30, 255);
        SDL_RenderClear(renderer);
        for (int q = 0; q < quads; ++q) {
            const SDL_Rect& at = rects[static_cast<size_t>(q)];
            if (q < turned) {
                SDL_Texture* t = (q < tinted ? tintedTextures : turnedTextures)[q % kTextures];
                SDL_RenderCopyEx(renderer, t, nullptr, &at, (q * 37 + frames * 3) % 360, nullptr,
                                 q % 2 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                continue;
            }
            SDL_Texture* t = textures[q % kTextures];
            const bool tint = q < tinted;
            SDL_SetTextureColorMod(t, 255, tint ? static_cast<Uint8>(200 + q % 55) : 255, 255);
            SDL_SetTextureAlphaMod(t, tint ? 230 : 255);
            SDL_RenderCopy(renderer, t, nullptr, &at);
        }
        for (const Line& l : lines) SDL_RenderCopy(renderer, l.texture, nullptr, &l.at);
        SDL_RenderPresent(renderer);
        ++frames;
        if (seconds <= 0) break;
        next += period;
        std::this_thread::sleep_until(next);
    } while (!quit && Clock::now() - start < std::chrono::duration<double>(seconds));
    std::printf("frames %ld\n", frames);
    for (const Line& l : lines) SDL_DestroyTexture(l.texture);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    for (SDL_Texture* t : turnedTextures) SDL_DestroyTexture(t);
    for (SDL_Texture* t : tintedTextures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
