// Building and drawing one frame offscreen: a canvas of 300 sprites and 20 lines of text, as the
// UI lays it out and the software renderer draws it at 720x1280.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/assets/ContentPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/render/Display.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

struct Scene {
    gd::Host host{true};
    std::unique_ptr<gd::Display> display;
    gd::Image* first = nullptr;

    Scene() {
        gd::ContentPaths::authoredRoot(GD_BENCH_PICTURES);
        gd::ContentPaths::generatedRoot("");
        gd::DisplaySettings s;
        s.headless = true;
        std::string error;
        display = gd::Display::Open(s, error);
        if (!display) throw std::runtime_error(error);
        auto* canvas = gd::RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<gd::Canvas>();
        gd::GameObject::Create("Main Camera", canvas)->AddComponent<gd::Camera>();
        const char* pictures[] = {"Bundle/test/two_tone.png", "Bundle/test/white.png", "Res/dot"};
        for (int i = 0; i < 300; ++i) {
            auto* rt = gd::RectTransform::Create("Sprite", canvas, {48, 48});
            rt->position({30.0f + (i % 15) * 44.0f, 40.0f + (i / 15) * 60.0f, 0});
            auto* image = rt->gameObject()->AddComponent<gd::Image>();
            image->sprite(pictures[i % 3]);
            image->color({1, 1, 1, 0.9f});
            if (!first) first = image;
        }
        const char* lines[] = {"Level 12: the iron knight awaits",
                               "勇者は剣を取り、魔王の城へ向かった", "第十二关：钢铁骑士正在等待",
                               "철의 기사가 기다리고 있다", "Hp 1200  Dex 35  Atk 88  Def 41"};
        for (int i = 0; i < 20; ++i) {
            auto* rt = gd::RectTransform::Create("Line", canvas, {680, 50});
            rt->position({360, 1240.0f - i * 56.0f, 0});
            auto* text = rt->gameObject()->AddComponent<gd::Text>();
            text->text(lines[i % 5]);
            text->fontSize = 30;
        }
        host.Step();  // starts everything, loads the pictures, fills the glyph atlas
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_BuildFrame(benchmark::State& state) {
    Scene& s = TheScene();
    gd::DrawList list;
    for (auto _ : state) {
        list.Clear();
        gd::DrawSources::Collect(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
    (void)s;
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawFrame(benchmark::State& state) {
    Scene& s = TheScene();
    gd::DrawList list;
    gd::DrawSources::Collect(list);
    for (auto _ : state) s.display->Draw(list);
    state.counters["batches"] = s.display->renderer().stats().batches;
    state.counters["triangles"] = s.display->renderer().stats().triangles;
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// What the Render stage costs per frame when something moved: collect, draw, present.
void BM_BuildAndDrawFrame(benchmark::State& state) {
    Scene& s = TheScene();
    float alpha = 0.9f;
    for (auto _ : state) {
        alpha = alpha > 0.85f ? 0.8f : 0.9f;
        s.first->color({1, 1, 1, alpha});
        s.display->RenderFrame();
    }
    state.counters["presented"] = static_cast<double>(s.display->framesPresented());
}
BENCHMARK(BM_BuildAndDrawFrame)->Unit(benchmark::kMillisecond);

// The same when nothing changed: the list is built and compared, nothing is drawn.
void BM_UnchangedFrame(benchmark::State& state) {
    Scene& s = TheScene();
    s.display->RenderFrame();
    for (auto _ : state) s.display->RenderFrame();
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// A part's tint on the software renderer, per pixel of a 220x146 part turned (or upright) onto a
// 540x960 surface: SDL's colour and alpha modulation of the part's copy against the copy with the
// tint in its pixels, made anew every frame as a hit's flash does (from the part's untinted copy,
// by the texture cache) and drawn unmodulated. Arguments: 0 turned, 1 turned and modulated,
// 2 upright, 3 upright and modulated, 4 a tinted copy made and drawn turned.
void BM_PartTint(benchmark::State& state) {
    gd::ContentPaths::authoredRoot(GD_BENCH_PICTURES);
    gd::ContentPaths::generatedRoot("");
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    {
        gd::TextureCache cache(r);
        cache.ResampleCopies(true);
        const int w = 220, h = 146;
        const SDL_Rect part{0, 0, 300, 200};
        if (!cache.Scaled("Bundle/test/quarters.png", part, w, h)) {
            state.SkipWithError("no copy of Bundle/test/quarters.png");
            return;
        }
        const SDL_FRect dst{160, 400, static_cast<float>(w), static_cast<float>(h)};
        const int mode = static_cast<int>(state.range(0));
        Uint8 step = 0;
        for (auto _ : state) {
            ++step;
            cache.BeginFrame();
            SDL_Texture* t = cache.Scaled("Bundle/test/quarters.png", part, w, h)->texture;
            const bool modulated = mode == 1 || mode == 3;
            SDL_SetTextureColorMod(t, 255, modulated ? 120 + (step & 15) : 255,
                                   modulated ? 90 : 255);
            SDL_SetTextureAlphaMod(t, modulated ? 230 : 255);
            if (mode == 4)
                t = cache
                        .Scaled("Bundle/test/quarters.png", part, w, h,
                                {255, static_cast<Uint8>(120 + (step & 15)), 90, 230})
                        ->texture;
            if (mode >= 2 && mode <= 3)
                SDL_RenderCopyF(r, t, nullptr, &dst);
            else
                SDL_RenderCopyExF(r, t, nullptr, &dst, 17 + (step & 1), nullptr, SDL_FLIP_NONE);
            SDL_RenderFlush(r);
            cache.EndFrame();
        }
        state.counters["px"] = benchmark::Counter(
            w * h, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_PartTint)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
