/*
 * Turns a clip address into a loaded clip through work posted to the main thread. AddAudioClip
 * returns before anything is loaded, so callers must put whatever needs the clip into the
 * callback.
 */
#include "framework/audio/AudioReference.h"

#include "platform/assets/ContentPaths.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::AudioReference, gd::Behaviour);

void AudioReference::AddAudioClip(const std::string& m_SoundName,
                                  std::function<void(std::shared_ptr<gd::AudioClip>)> action) {
    // The posted work checks this reference before anything else, because the behaviour may be
    // destroyed while the work waits.
    gd::Ref<AudioReference> self(this);
    // Posted work runs in step 2 of the next frame at the earliest, like a store delivery.
    gd::MainThread::Post([self, address = m_SoundName, action = std::move(action)] {
        if (!self) return;
        auto path = gd::ContentPaths::Resolve(address);
        if (!path) return;
        std::string error;
        auto clip = gd::AudioClip::Load(*path, error);
        if (!clip) {
            gd::Debug::LogError("audio clip " + address + ": " + error);
            return;
        }
        if (action) action(std::move(clip));
    });
}

}  // namespace LW
