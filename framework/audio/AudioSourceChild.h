#pragma once
// The music and sound players give every clip a source of its own on a child object named after
// the clip; this is that child, set up from a play call's arguments and not yet playing (each
// player decides that against its own switch).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"

namespace gd {
class Transform;
}

namespace LW {

struct AudioSourceSetup {
    bool loop = false;
    float minDistance = 1;
    float maxDistance = 500;
    int32_t spatialBlend = 0;
    float volume = 1;
};

gd::AudioSource* CreateAudioSourceChild(gd::Transform* parent, const std::string& name,
                                        std::shared_ptr<gd::AudioClip> clip,
                                        const AudioSourceSetup& setup);

}  // namespace LW
