/*
 * Builds a child object carrying a configured audio source for the music and sound players. The
 * source is returned silent, so the caller has to start it.
 */
#include "framework/audio/AudioSourceChild.h"

#include "platform/engine/GameObject.h"

namespace LW {

gd::AudioSource* CreateAudioSourceChild(gd::Transform* parent, const std::string& name,
                                        std::shared_ptr<gd::AudioClip> clip,
                                        const AudioSourceSetup& setup) {
    auto* go = gd::GameObject::Create(name, parent);
    // A zero local position puts the source exactly where the parent is, and it moves along with
    // it.
    go->transform()->localPosition({0, 0, 0});
    auto* source = go->AddComponent<gd::AudioSource>();
    source->clip(std::move(clip));
    source->minDistance(setup.minDistance);
    source->maxDistance(setup.maxDistance);
    source->spatialBlend(static_cast<float>(setup.spatialBlend));
    source->loop(setup.loop);
    source->pitch(1);
    source->volume(setup.volume);
    return source;
}

}  // namespace LW
