// Building and drawing one frame offscreen: a canvas of 300 sprites and 20 lines of text, as the
// UI lays it out and the software renderer draws it at 720x1280.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/assets/ContentPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/render/Display.h"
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

}  // namespace

BENCHMARK_MAIN();
