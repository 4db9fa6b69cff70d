// The least a 30 fps window can cost: poll events, clear, present, sleep until the next frame.
// Opened like the game's window (same size, renderer, no vsync) so that bench/idle_cpu.sh can
// set the game's idle cost against it, and bench/web-compare.mjs the game's start-up against
// the least a start costs, on the desktop and (built by web/web.cmake) in the browser.
//   gearduel-bench-emptyloop SECONDS   says "emptyloop: first frame presented" on stderr right
//                                      after its first present, at the end "frames N"
// In the browser it runs on the page's animation frames until the page is closed, and its first
// present calls the page's Module.gdFirstFrame.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/render/RendererChoice.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
long frames = 0;

void Frame(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 20, 18, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (++frames > 1) return;
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.gdFirstFrame) Module.gdFirstFrame();
    });
#else
    std::fputs("emptyloop: first frame presented\n", stderr);
    std::fflush(stderr);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "emptyloop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("empty loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? gd::CreateChosenRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "emptyloop: %s\n", SDL_GetError());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // Every animation frame, as the game's first frames come.
    (void)seconds;
    emscripten_set_main_loop_arg([](void* r) { Frame(static_cast<SDL_Renderer*>(r)); }, renderer, 0,
                                 0);
#else
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto period = std::chrono::duration<double>(1.0 / 30);
    auto next = start;
    bool quit = false;
    while (!quit && Clock::now() - start < std::chrono::duration<double>(seconds)) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        Frame(renderer);
        next += std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(next);
    }
    std::printf("frames %ld\n", frames);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
#endif
    return 0;
}
