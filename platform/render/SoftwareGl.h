#pragma once
// Whether an SDL renderer is OpenGL drawn by a software rasteriser (llvmpipe and friends, as on
// virtual machines without a GPU). Header-only and SDL-only, so that the benchmarks' floor
// programs, which link nothing of the game, decide exactly as the game's window does.
#include <SDL.h>

#include <string>

namespace gd {

// `glName`, when given, receives the OpenGL renderer's name if the renderer is OpenGL.
inline bool OnSoftwareGl(SDL_Renderer* renderer, std::string* glName = nullptr) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    if (glName) *glName = n;
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos ||
           n.find("swrast") != std::string::npos;
}

}  // namespace gd
