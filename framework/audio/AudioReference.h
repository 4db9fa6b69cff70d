#pragma once
// The content-loading base of the music and sound players, for audio clips only. It stands in
// for the addressable store until that store exists: AddAudioClip is the one place where an
// address such as "Bundle/Music/Sound/hit.wav" becomes a clip, so re-pointing it at the store
// (or deriving the players from the shared content-loading base) changes nothing else.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace LW {

class AudioReference : public gd::Behaviour {
public:
    // Loads the clip at the full address and hands it to `action` on the main thread in a later
    // frame. A missing clip never calls `action` and is not reported; a file that is there but is
    // not a playable WAV is logged as an error, naming the file. Nothing is delivered once this
    // behaviour is gone.
    void AddAudioClip(const std::string& m_SoundName, std::function<void(std::shared_ptr<gd::AudioClip>)> action);
};

}  // namespace LW
