/*
 * Picks the audio backend that the whole program shares and keeps it in one slot. The choice is
 * made on the first request that finds the slot empty, so a backend handed to Use before then
 * prevents the device from being opened. Emptying the slot makes the next request choose again.
 */
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace gd {
namespace {
std::shared_ptr<AudioBackend>& Slot() {
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}

std::shared_ptr<AudioBackend> OpenSilent(const std::string& why) {
    Debug::Log("audio: " + why + ": running silent");
    return std::make_shared<NullAudioBackend>();
}
}  // namespace

AudioBackend& AudioDevice::OpenDefault() {
    auto& slot = Slot();
    if (slot) return *slot;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The silent backend measures playing time by the engine's clock, so under a virtual clock
    // sounds end in step with it.
    if (Engine::HasCurrent() && Engine::Current().clock().IsVirtual()) {
        slot = OpenSilent("virtual clock");
    } else if (driver && std::strcmp(driver, "dummy") == 0) {
        slot = OpenSilent("SDL_AUDIODRIVER=dummy");
    } else {
        std::string error;
        if (auto mixer = MixerAudioBackend::Open(error)) {
            const char* name = SDL_GetCurrentAudioDriver();
            Debug::Log(std::string("audio: SDL_mixer on ") + (name ? name : "?"));
            slot = std::move(mixer);
        } else {
            slot = OpenSilent("no audio device (" + error + ")");
        }
    }
    return *slot;
}

std::shared_ptr<AudioBackend> AudioDevice::Current() {
    // Fills an empty slot first, so the result is not null.
    OpenDefault();
    return Slot();
}

void AudioDevice::Use(std::shared_ptr<AudioBackend> backend) {
    Slot() = std::move(backend);
}

void AudioDevice::Close() {
    // Drops only the slot's reference: a source that has acquired a voice holds its own and keeps
    // the backend alive until it releases it.
    Slot().reset();
}

}  // namespace gd
