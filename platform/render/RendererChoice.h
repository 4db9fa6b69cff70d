#pragma once
// Which SDL renderer a window gets, decided before any renderer is made. OpenGL without a GPU
// (llvmpipe and friends, as on virtual machines) costs more CPU than SDL's own software renderer
// copying into the window, and merely creating it loads the rasteriser (tens of MB resident, a
// tenth of a second), so it is not built to be looked at and thrown away: the choice is read off
// what the system offers.
//  - SDL_RENDER_DRIVER (SDL's own variable) names one: that one, whatever it is drawn with; it is
//    how the two are measured against each other.
//  - The video driver has no GPU behind it (dummy, offscreen), or the system asks Mesa for its
//    software rasteriser (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER=llvmpipe/softpipe): software.
//  - The renderer SDL would pick first is OpenGL (or OpenGL ES) on Linux, and no GPU device
//    (/dev/dri/renderD*, /dev/dri/card*) can be opened: software.
//  - Otherwise SDL's accelerated choice.
// Header-only and SDL-only, so that the benchmarks' floor programs, which link nothing of the
// game, decide exactly as the game's window does.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/render/SoftwareGl.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dirent.h>
#include <unistd.h>
#endif

namespace gd {

// What the choice depends on; FactsOfThisSystem() reads them.
struct RendererFacts {
    std::string askedDriver;       // SDL_RENDER_DRIVER, empty when unset
    std::string videoDriver;       // SDL_GetCurrentVideoDriver()
    std::string firstAccelerated;  // the first accelerated render driver SDL has, empty if none
    bool linuxDesktop = false;     // Mesa's rules apply: OpenGL needs a DRI device for a GPU
    bool gpuDevice = false;        // a /dev/dri device this process can open
    std::string softwareGlAsked;   // LIBGL_ALWAYS_SOFTWARE=1 or GALLIUM_DRIVER=..., as set
};

struct RendererChoice {
    bool software = false;  // create SDL_RENDERER_SOFTWARE (and no texture framebuffer)
    std::string why;        // for the log
};

inline RendererChoice ChooseRenderer(const RendererFacts& f) {
    if (!f.askedDriver.empty()) return {false, "SDL_RENDER_DRIVER=" + f.askedDriver};
    if (f.videoDriver == "dummy" || f.videoDriver == "offscreen" || f.videoDriver.empty())
        return {true, "video driver " + (f.videoDriver.empty() ? "unknown" : f.videoDriver) +
                          " has no GPU"};
    if (f.firstAccelerated.empty()) return {true, "no accelerated render driver"};
    if (!f.softwareGlAsked.empty()) return {true, f.softwareGlAsked};
    const bool gl = f.firstAccelerated.rfind("opengl", 0) == 0;
    if (gl && f.linuxDesktop && !f.gpuDevice)
        return {true, "no GPU device for " + f.firstAccelerated + " (/dev/dri)"};
    return {false, f.firstAccelerated + (f.gpuDevice ? " on a GPU device" : "")};
}

// A /dev/dri device (render node or card) that this process may open.
inline bool HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    DIR* dir = opendir("/dev/dri");
    if (!dir) return false;
    bool found = false;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind("renderD", 0) != 0 && name.rfind("card", 0) != 0) continue;
        if (access(("/dev/dri/" + name).c_str(), R_OK | W_OK) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
#else
    return true;
#endif
}

// The facts as this process sees them; the video subsystem must be initialised.
inline RendererFacts FactsOfThisSystem() {
    RendererFacts f;
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) f.askedDriver = asked;
    if (const char* video = SDL_GetCurrentVideoDriver()) f.videoDriver = video;
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
            std::string(info.name) != "software") {
            f.firstAccelerated = info.name;
            break;
        }
    }
#if defined(__linux__) && !defined(__ANDROID__)
    f.linuxDesktop = true;
    f.gpuDevice = HasGpuDevice();
#else
    f.gpuDevice = true;
#endif
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    if (always && *always && std::string(always) != "0" && std::string(always) != "false")
        f.softwareGlAsked = std::string("LIBGL_ALWAYS_SOFTWARE=") + always;
    else if (gallium && (std::string(gallium) == "llvmpipe" || std::string(gallium) == "softpipe"))
        f.softwareGlAsked = std::string("GALLIUM_DRIVER=") + gallium;
    return f;
}

// Creates the window's renderer as chosen; `why` receives the reason (for the log). A GPU
// device does not prove that the display can use it (a virtual X server on a machine with a
// GPU still rasterises OpenGL in software): an OpenGL renderer that nobody asked for and that
// turns out to be drawn in software is dropped after all, the one case that builds two.
inline SDL_Renderer* CreateChosenRenderer(SDL_Window* window, std::string* why = nullptr) {
    const RendererFacts facts = FactsOfThisSystem();
    const RendererChoice c = ChooseRenderer(facts);
    if (why) *why = c.why;
    auto software = [window] {
        // SDL would otherwise back the window's surface with an accelerated renderer's texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    };
    if (c.software) return software();
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    std::string gl;
    if (r && facts.askedDriver.empty() && OnSoftwareGl(r, &gl)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
        if (why) *why += ", but OpenGL is " + gl + ": dropped";
    }
    return r ? r : software();
}

}  // namespace gd
