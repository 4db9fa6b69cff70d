#include "platform/render/Display.h"

#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/render/RendererChoice.h"

namespace gd {
namespace {
enum PauseReason { FocusLost = 1, Minimized = 2, Hidden = 4, Background = 8 };
constexpr int kWindowWidth = 540, kWindowHeight = 960;

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    if (a.texture != b.texture || a.text != b.text || !(a.textStyle == b.textStyle) ||
        a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip)) || a.indices != b.indices ||
        a.vertices.size() != b.vertices.size())
        return false;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const DrawVertex &u = a.vertices[i], &v = b.vertices[i];
        if (!(u.position == v.position) || !(u.uv == v.uv) || !(u.color == v.color)) return false;
    }
    return true;
}

// Whether two lists put the same pixels on the screen.
bool SameFrame(const DrawList& a, const DrawList& b) {
    if (!(a.clearColor == b.clearColor) || a.commands.size() != b.commands.size()) return false;
    for (size_t i = 0; i < a.commands.size(); ++i)
        if (!SameCommand(a.commands[i], b.commands[i])) return false;
    return true;
}
}  // namespace

std::unique_ptr<Display> Display::Open(const DisplaySettings& settings, std::string& error) {
    std::unique_ptr<Display> d(new Display);
    d->settings_ = settings;
    if (settings.headless) {
        const int w =
            settings.width > 0 ? settings.width : static_cast<int>(Renderer::kReferenceWidth);
        const int h =
            settings.height > 0 ? settings.height : static_cast<int>(Renderer::kReferenceHeight);
        d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (d->surface_) d->sdl_ = SDL_CreateSoftwareRenderer(d->surface_);
        if (!d->sdl_) {
            error = std::string("cannot create the offscreen surface: ") + SDL_GetError();
            return nullptr;
        }
    } else {
        // The pointer is one: no touch made up from the mouse, no mouse made up from touch.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        d->ownsVideo_ = true;
#ifdef __EMSCRIPTEN__
        // SDL asks for a depth buffer by default, which a 2D renderer never tests against: in
        // the browser it would be one more buffer that every frame clears.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
        const int w = settings.width > 0 ? settings.width : kWindowWidth;
        const int h = settings.height > 0 ? settings.height : kWindowHeight;
        d->window_ =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!d->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        // No PRESENTVSYNC: the engine's clock paces the frames, and vsync would pace them twice.
        std::string why;
        d->sdl_ = CreateChosenRenderer(d->window_, &why);
        SDL_RendererInfo info;
        if (d->sdl_ && SDL_GetRendererInfo(d->sdl_, &info) == 0)
            Debug::Log(std::string("display: renderer ") + info.name + " (" + why + ")");
        if (!d->sdl_) {
            error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
            return nullptr;
        }
    }
    d->renderer_ = std::make_unique<Renderer>(d->sdl_);
    d->UpdateScreen();
    return d;
}

Display::~Display() {
    Detach();
    renderer_.reset();  // its textures belong to sdl_
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    pollHook_ = engine.AddHook(FrameStage::PollEvents, [this] { PollEvents(); });
    renderHook_ = engine.AddHook(FrameStage::Render, [this] { RenderFrame(); });
}

void Display::Detach() {
    if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) {
        engine_->RemoveHook(pollHook_);
        engine_->RemoveHook(renderHook_);
    }
    engine_ = nullptr;
    pollHook_ = renderHook_ = 0;
}

Engine* Display::TargetEngine() const {
    if (engine_) return engine_;
    return Engine::HasCurrent() ? &Engine::Current() : nullptr;
}

int Display::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int Display::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return h;
}

SDL_Rect Display::viewport() const {
    return Renderer::Viewport(width(), height());
}

void Display::UpdateScreen() {
    Screen::SetSize(width(), height());
}

Vector2 Display::FromWindow(float x, float y) const {
    // Window coordinates may be points on a high-density display; the output is in pixels.
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    const float rx = ww > 0 ? static_cast<float>(width()) / ww : 1.0f;
    const float ry = wh > 0 ? static_cast<float>(height()) / wh : 1.0f;
    return {x * rx, y * ry};
}

void Display::SetPauseReason(int reason, bool on) {
    const bool was = paused();
    pauseReasons_ = on ? (pauseReasons_ | reason) : (pauseReasons_ & ~reason);
    if (paused() != was)
        if (Engine* e = TargetEngine()) e->SendApplicationPause(paused());
}

void Display::PollEvents() {
    if (!window_) return;  // offscreen: input comes from the host's scripted pointer
    // Moves between presses are merged: the router needs where the pointer is, not its path.
    std::vector<PointerEvent> pointer;
    auto push = [&](PointerEvent e) {
        if (e.phase == PointerPhase::Move && !pointer.empty() &&
            pointer.back().phase == PointerPhase::Move && pointer.back().finger == e.finger)
            pointer.back() = e;
        else
            pointer.push_back(e);
    };
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                push({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                      FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                      0});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                push({PointerPhase::Move,
                      FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                      0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                auto it = fingers_.find(e.tfinger.fingerId);
                if (it == fingers_.end()) {
                    if (e.type != SDL_FINGERDOWN) break;
                    it = fingers_.emplace(e.tfinger.fingerId, nextFinger_++).first;
                }
                const int finger = it->second;
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                push({phase, FromWindow(e.tfinger.x * ww, e.tfinger.y * wh), finger});
                if (phase == PointerPhase::Up) {
                    fingers_.erase(it);
                    if (fingers_.empty()) nextFinger_ = 1;
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        SetPauseReason(FocusLost, true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        SetPauseReason(FocusLost, false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPauseReason(Minimized, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        SetPauseReason(Minimized, false);
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        SetPauseReason(Hidden, true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        SetPauseReason(Hidden, false);
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreen();
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        if (Engine* en = TargetEngine()) en->RequestQuit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                SetPauseReason(Background, true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                SetPauseReason(Background, false);
                break;
            case SDL_QUIT:
                if (Engine* en = TargetEngine()) en->RequestQuit();
                break;
            default:
                break;
        }
    }
    for (const PointerEvent& p : pointer) Input::Push(p);
}

void Display::Draw(const DrawList& list) {
    if (&list != &frame_) frame_ = list;
    renderer_->Draw(frame_);
    redraw_ = true;  // drawn, not presented: the screen does not show it yet
}

SurfacePtr Display::ReadBack() {
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s ||
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0)
        return nullptr;
    return s;
}

bool Display::WritePng(SDL_Surface* s, const std::string& path) {
    if (!s) {
        Debug::LogError("cannot write screenshot " + path +
                        ": reading the frame failed: " + SDL_GetError());
        return false;
    }
    const auto parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        Debug::LogError("cannot write screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void Display::RenderFrame() {
    next_.Clear();
    next_.clearColor = DrawList{}.clearColor;
    DrawSources::Collect(next_);
    ++framesDrawn_;
    const bool shotDue =
        settings_.screenshotEvery > 0 && framesDrawn_ % settings_.screenshotEvery == 0;
    // Until the first picture is ready there is nothing to show: no blank frame is drawn and
    // presented, and the frames that only load are not paced, so the first picture comes as
    // soon as it is ready. A start that never draws anything (its content missing) is paced
    // again after kUnpacedFrames, rather than spin.
    if (framesPresented_ == 0 && !shotDue && next_.commands.empty()) {
        if (unpacedFrames_ < kUnpacedFrames)
            if (Engine* e = TargetEngine()) {
                e->SkipWait();
                ++unpacedFrames_;
            }
        return;
    }
    // A screen that did not change is not drawn again: what was presented last is still right,
    // and an idle screen then costs next to nothing.
    if (!redraw_ && !shotDue && SameFrame(next_, frame_)) return;
    // Nobody sees a minimised or hidden window; it is drawn again when it comes back.
    if (!shotDue && (pauseReasons_ & (Minimized | Hidden))) {
        std::swap(frame_, next_);
        redraw_ = true;
        return;
    }
    std::swap(frame_, next_);
    renderer_->Draw(frame_);
    if (shotDue) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06lld.png", framesDrawn_);
        // Read back before presenting: a window's back buffer is undefined after a present.
        SurfacePtr s = ReadBack();
        WritePng(s.get(), (std::filesystem::path(settings_.screenshotDir) / name).string());
    }
    SDL_RenderPresent(sdl_);
    ++framesPresented_;
    redraw_ = false;
    if (!contentShown_ && !frame_.commands.empty()) {
        // Start-up is measured to this line (bench/web-compare.mjs).
        contentShown_ = true;
        Debug::Log("display: first frame with content");
#ifdef __EMSCRIPTEN__
        // The page keeps its loading screen up until the game shows something (web/index.html).
        EM_ASM({
            if (Module.gdFirstFrame) Module.gdFirstFrame();
        });
#endif
    }
}

SurfacePtr Display::Capture() {
    renderer_->Draw(frame_);
    return ReadBack();
}

bool Display::SaveScreenshot(const std::string& path) {
    SurfacePtr s = Capture();
    return WritePng(s.get(), path);
}

}  // namespace gd
