/*
 * Plays effects by name on an idle source from SoundDict, or loads the clip and adds a source when
 * none is idle. SoundStoped is tested at the request and again when the clip arrives. SoundVolume
 * carries the last volume set over to sources created later.
 */
#include "framework/audio/SoundPlayer.h"

#include <algorithm>

#include "framework/audio/AudioComponent.h"
#include "framework/audio/AudioSourceChild.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::SoundPlayer, LW::Reference);

void SoundPlayer::OnLoad(AudioComponent* m_Audio) {
    Audio = m_Audio;
    gd::Object::DontDestroyOnLoad(gameObject());
}

void SoundPlayer::SetVolume(float m_Volume) {
    const float master = Audio ? Audio->AudioVolume : 1.0f;
    // With a master of 0.5, a volume of 0.8 gives 0.4; a product of 1.5 is capped at 1.
    SoundVolume = std::clamp(master * m_Volume, 0.0f, 1.0f);
    // Idle sources are updated too, because PlaySound restarts them without setting their volume.
    for (auto& [name, sources] : SoundDict)
        for (auto& s : sources)
            if (s) s->volume(SoundVolume);
}

void SoundPlayer::StopAllSound() {
    for (auto& [name, sources] : SoundDict)
        for (auto& s : sources)
            if (s) s->Stop();
    SoundStoped = true;
}

void SoundPlayer::PlaySound() {
    SoundStoped = false;
}

void SoundPlayer::PlaySound(const std::string& m_SoundName, bool m_IsLoop) {
    PlaySound(m_SoundName, m_IsLoop, 1, 500, 0);
}

void SoundPlayer::PlaySound(const std::string& m_SoundName, bool m_IsLoop, float m_MinDistance,
                            float m_MaxDistance, int32_t m_SpatialBlend) {
    if (SoundStoped || m_SoundName.empty()) return;
    // Overlapping plays enlarge the pool: a second hit.wav requested while the first still sounds
    // loads another source, and a third request reuses whichever has finished.
    if (auto it = SoundDict.find(m_SoundName); it != SoundDict.end()) {
        for (auto& s : it->second)
            if (s && !s->isPlaying()) {
                // A reused source keeps the loop flag, distances and blend it was created with.
                s->Play();
                return;
            }
    }
    gd::Ref<SoundPlayer> self(this);
    AddAudioClip<gd::AudioClip>(SOUNDPATH + m_SoundName, [=](std::shared_ptr<gd::AudioClip> clip) {
        SoundPlayer* player = self.get();
        if (!player) return;
        auto* source = CreateAudioSourceChild(
            player->transform(), m_SoundName, std::move(clip),
            {m_IsLoop, m_MinDistance, m_MaxDistance, m_SpatialBlend, player->SoundVolume});
        // Sound switched off while the clip was on its way: keep the source for later plays, but
        // do not sound against the switch.
        if (!player->SoundStoped) source->Play();
        player->SoundDict[m_SoundName].emplace_back(source);
    });
}

void SoundPlayer::DelayPlaySound(const std::string& m_SoundName, float delayplayTime) {
    if (delayplayTime == 0) {
        PlaySound(m_SoundName, false, 1, 500, 0);
        return;
    }
    StartCoroutine(DelayPlay(m_SoundName, delayplayTime));
}

// The name is taken by value so that the suspended routine holds its own copy through the wait.
gd::Routine SoundPlayer::DelayPlay(std::string m_SoundName, float delayplayTime) {
    co_await gd::WaitForSeconds{delayplayTime};
    PlaySound(m_SoundName, false);
}

}  // namespace LW
