#pragma once
// Where frames go: a desktop window (SDL2, resizable, the reference area letterboxed into it) or
// an offscreen surface drawn by SDL's software renderer (headless: no display, no vsync).
//
// Attached to the engine it takes two frame stages:
//  - PollEvents: window events become engine input. The mouse (left button) and the first touch
//    are the one pointer, pushed to gd::Input in output pixels (origin top left); gd::Screen is
//    the output's size in pixels, which the UI letterboxes the reference space into. Focus lost,
//    minimised, hidden or sent to the background -> SendApplicationPause(true), once; all of them
//    undone -> (false). Closing the window asks the application to quit. Attach before anything
//    that reads gd::Input in PollEvents (the UI's event router), so a frame routes the events
//    polled in that frame.
//  - Render: the draw sources are collected into a DrawList, drawn and presented; with
//    `screenshotEvery` set, every Nth frame is also written as DIR/frame_000123.png. A frame
//    whose list equals the one on screen is neither drawn nor presented, unless the window was
//    exposed, resized or shown again since; nor is anything while the window is minimised or
//    hidden. Before the first frame that draws anything nothing is presented, and those frames
//    ask the engine not to pace them (up to kUnpacedFrames), so the first picture shows as soon
//    as it is ready.
// The display never paces: presenting does not wait for vsync, the engine's clock does.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace gd {

class Engine;

struct DisplaySettings {
    bool headless = false;
    int width = 0, height = 0;  // pixels; 0 picks 540x960 for a window, 720x1280 offscreen
    std::string title = "Gear Duel";
    int screenshotEvery = 0;  // > 0: write every Nth frame into screenshotDir
    std::string screenshotDir;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Display {
  public:
    // Opens the window or the offscreen surface; null with `error` filled when SDL cannot.
    static std::unique_ptr<Display> Open(const DisplaySettings& settings, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void Attach(Engine& engine);
    void Detach();

    // One frame's work of each stage (what the hooks call).
    void PollEvents();
    void RenderFrame();
    // Draws `list` now (without presenting) and keeps it as the last frame.
    void Draw(const DrawList& list);

    // The last frame, drawn again and read back (ARGB8888, output size); null when it fails.
    SurfacePtr Capture();
    // Writes Capture() as a PNG; false (logged, naming the file) when it cannot.
    bool SaveScreenshot(const std::string& path);

    Renderer& renderer() { return *renderer_; }
    const DrawList& lastFrame() const { return frame_; }
    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    // Output size in pixels, and the letterboxed reference area inside it.
    int width() const;
    int height() const;
    SDL_Rect viewport() const;
    bool paused() const { return pauseReasons_ != 0; }
    // Frames rendered (the numbering of the screenshots), and those actually drawn and presented.
    long long framesDrawn() const { return framesDrawn_; }
    long long framesPresented() const { return framesPresented_; }
    // Start-up frames with nothing to show run unpaced, at most this many.
    static constexpr int kUnpacedFrames = 60;

  private:
    Display() = default;
    void HandleEvent(const SDL_Event& e);
    void SetPauseReason(int reason, bool on);
    void UpdateScreen();
    Vector2 FromWindow(float x, float y) const;
    Engine* TargetEngine() const;
    SurfacePtr ReadBack();
    static bool WritePng(SDL_Surface* s, const std::string& path);

    DisplaySettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool ownsVideo_ = false;

    Engine* engine_ = nullptr;
    int pollHook_ = 0, renderHook_ = 0;
    DrawList frame_;  // what the screen shows
    DrawList next_;
    bool redraw_ = true;
    long long framesDrawn_ = 0, framesPresented_ = 0;
    bool contentShown_ = false;  // a frame with something on it was presented
    int unpacedFrames_ = 0;
    int pauseReasons_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace gd
