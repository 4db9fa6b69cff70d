// What the page may ask the running game (the browser test reads the saved level with it).
#include <emscripten.h>

#include "data/DataComponent.h"
#include "framework/core/GameEntity.h"
#include "platform/engine/Engine.h"

// The level the player has reached, or -1 before the game's data is loaded.
extern "C" EMSCRIPTEN_KEEPALIVE int gd_web_level() {
    const auto* data = LW::GameEntity::Data();
    return data ? data->ChangeLevel() : -1;
}

// Frames the game has run (the measurements divide CPU time by them).
extern "C" EMSCRIPTEN_KEEPALIVE double gd_web_frames() {
    return gd::Engine::HasCurrent() ? static_cast<double>(gd::Engine::Current().frameCount()) : -1;
}
