// gearduel: picks the backends, starts the framework and runs the host loop.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/ui/UIDefine.h"
#include "platform/ads/AdsSimulator.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/device/Settings.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Host.h"
#include "platform/engine/Random.h"
#include "platform/render/Display.h"
#include "platform/render/Fonts.h"
#include "platform/render/PicturePrefetch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
void OnSignal(int) {
    gd::Host::RequestStop();
}

struct Run {
    app::Options options;
    std::unique_ptr<gd::Host> host;
    std::unique_ptr<gd::Display> screen;
    std::unique_ptr<app::Autoplay> bot;
};

// After the loop: the run's last lines, the screenshot, and the shut-down; the exit status.
int Finish(Run& run, long long frames) {
    const app::Options& options = run.options;
    gd::Host& host = *run.host;
    std::unique_ptr<gd::Display>& screen = run.screen;
    std::unique_ptr<app::Autoplay>& bot = run.bot;
    gd::Debug::Log("quit after " + std::to_string(frames) + " frames");
    const auto& stats = screen->renderer().stats();
    gd::Debug::Log("display: " + std::to_string(screen->framesPresented()) +
                   " of them drawn, the others unchanged; the last drawn had " +
                   std::to_string(stats.commands) + " commands in " +
                   std::to_string(stats.batches) + " batches, " + std::to_string(stats.copies) +
                   " of them copies");
    int status = 0;
    std::string summary;
    if (bot) {
        if (!bot->finished() && !bot->stuck())
            gd::Debug::LogError("autoplay: stopped after " + std::to_string(bot->played()) +
                                " of " + std::to_string(options.autoplay) + " battles");
        summary = bot->Summary();
        status = bot->ExitCode();
        bot.reset();
    }
    if (!options.screenshot.empty()) {
        if (screen->SaveScreenshot(options.screenshot))
            gd::Debug::Log("screenshot written to " + options.screenshot);
        else
            status = 1;
    }
    // Shut down in a known order: the scene objects (whose OnDestroy still reaches the core
    // components), then the core components (while what they refer to still exists), then
    // the engine. Static destruction at exit has no order to rely on.
    host.engine().DestroyAll();
    LW::GameComponent::Clear();
    LW::GameEntity::Reset();
#ifdef __EMSCRIPTEN__
    // The page outlives the game: it keeps showing the last frame rather than a blank canvas.
    (void)screen.release();
#else
    screen.reset();
#endif
    gd::Fonts::CloseAll();
    // The bot's summary is the run's last line.
    if (!summary.empty()) std::printf("%s\n", summary.c_str());
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "gearduel: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }

    // Headless runs are silent whatever audio the machine has.
    if (options->headless) setenv("SDL_AUDIODRIVER", "dummy", 1);

    gd::Debug::AddSink(std::make_shared<gd::ConsoleLogSink>());
    if (!options->logFile.empty()) {
        auto file = std::make_shared<gd::FileLogSink>(options->logFile);
        if (!file->ok()) {
            std::fprintf(stderr, "gearduel: cannot open log file %s\n", options->logFile.c_str());
            return 1;
        }
        gd::Debug::AddSink(file);
    }
    if (options->seed) gd::Random::InitState(*options->seed);
    gd::Device::SetOffline(options->offline);
    if (!options->contentDir.empty()) gd::ContentPaths::authoredRoot(options->contentDir);
    if (!gd::Settings::Load(options->settingsFile, error)) {
        std::fprintf(stderr, "gearduel: %s\n", error.c_str());
        return 2;
    }
    if (!options->language.empty())
        gd::Device::SetLanguageOverride(gd::SystemLanguageFromName(options->language));
    gd::Device::persistentDataPath(
        options->dataDir.empty() ? gd::Device::DefaultPersistentDataPath() : options->dataDir);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // What the run keeps alive. In the browser main returns while the game goes on in the page's
    // animation frames, so it lives on the heap until the loop ends.
    auto* run = new Run;
    run->options = *options;
    run->host = std::make_unique<gd::Host>(options->headless);
    gd::Host& host = *run->host;
    // A headless bot's frames are seen by nobody: they are drawn only when a screenshot is asked
    // for.
    const bool unseen = options->headless && options->autoplay > 0 && options->screenshot.empty() &&
                        options->screenshotEvery == 0;
    // The loading screen's pictures decode on a thread of their own while the window opens: its
    // first frame, the first with content, then only makes their textures.
    if (!unseen)
        gd::PicturePrefetch::Start(
            gd::PicturePrefetch::SpritesOf(LW::UIDefine::ResourcesPath + "UILoadingPanel.prefab"));
    gd::DisplaySettings display;
    display.headless = options->headless;
    display.width = options->width;
    display.height = options->height;
    display.screenshotEvery = options->screenshotEvery;
    display.screenshotDir = options->screenshotDir;
    run->screen = gd::Display::Open(display, error);
    if (!run->screen) {
        std::fprintf(stderr, "gearduel: %s%s\n", error.c_str(),
                     options->headless ? "" : " (--headless runs without a display)");
        delete run;
        return 1;
    }
    // First, so that the UI's event router sees this frame's pointer events.
    if (!unseen) run->screen->Attach(host.engine());
    // The desktop advertising SDK; in a window its overlays wait for their close button.
    gd::AdsSimulator::Install(!options->headless);

    LW::InIt::Main();
    // The launch scene; the game scene is added to it later by the start-up sequence.
    auto menu = gd::SceneManager::LoadSceneAsync("Menu");
    menu->OnCompleted([menu] {
        if (menu->scene()) gd::Engine::Current().SetActiveScene(menu->scene());
    });
    if (options->autoplay > 0) {
        app::AutoplaySettings bot;
        bot.battles = options->autoplay;
        bot.miss = options->autoplayMiss;
#ifdef __EMSCRIPTEN__
        // The bot's fingers are the page's: its gestures wait in Module.gdGestures for a
        // driver (the browser test) to play them as touches on the canvas.
        bot.deliver = [](const gd::PointerEvent& e, const std::string& screen) {
            EM_ASM(
                {
                    (Module.gdGestures = Module.gdGestures || []).push([
                        $0, $1, $2, UTF8ToString($3)
                    ]);
                },
                static_cast<int>(e.phase), e.position.x, e.position.y, screen.c_str());
        };
#endif
        run->bot = std::make_unique<app::Autoplay>(host.engine(), bot, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    }
#ifdef __EMSCRIPTEN__
    host.RunInBrowser({options->frames, options->seconds}, [run](long long frames) {
        const int status = Finish(*run, frames);
        delete run;
        gd::Debug::Log("the game ended with status " + std::to_string(status));
    });
    return 0;
#else
    const long long frames = host.Run({options->frames, options->seconds});
    const int status = Finish(*run, frames);
    delete run;
    return status;
#endif
}
