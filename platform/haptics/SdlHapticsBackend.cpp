/*
 * Opens the first SDL device whose rumble initialises and plays timed rumbles on it. The object
 * owns that device handle and one reference on the haptic subsystem, and its destructor gives both
 * back.
 */
#include "platform/haptics/SdlHapticsBackend.h"

#include <SDL.h>

#include <cmath>

namespace gd {

std::shared_ptr<SdlHapticsBackend> SdlHapticsBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            auto backend = std::shared_ptr<SdlHapticsBackend>(new SdlHapticsBackend());
            backend->haptic_ = h;
            const char* name = SDL_HapticName(i);
            backend->deviceName_ = name ? name : "#" + std::to_string(i);
            return backend;
        }
        SDL_HapticClose(h);
    }
    // Balances the successful init above, as no backend exists whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHapticsBackend::~SdlHapticsBackend() {
    if (haptic_) {
        SDL_HapticRumbleStop(haptic_);
        SDL_HapticClose(haptic_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHapticsBackend::Vibrate(float amplitude, float, double seconds) {
    // Rounds to whole milliseconds: 0.04 s gives 40, while 0.0004 s gives 0 and plays nothing.
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0));
    if (ms == 0 || amplitude <= 0) return;
    SDL_HapticRumblePlay(haptic_, amplitude, ms);
}

void SdlHapticsBackend::Stop() {
    SDL_HapticRumbleStop(haptic_);
}

}  // namespace gd
