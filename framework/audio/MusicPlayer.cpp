#include "framework/audio/MusicPlayer.h"

#include <algorithm>

#include "framework/audio/AudioComponent.h"
#include "framework/audio/AudioSourceChild.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::MusicPlayer, LW::Reference);

void MusicPlayer::OnLoad(AudioComponent* m_Audio) {
    Audio = m_Audio;
    gd::Object::DontDestroyOnLoad(gameObject());
}

bool MusicPlayer::CurMusicActive() const {
    gd::AudioSource* s = CurMusic.get();
    return s && !s->IsDestroyed() && s->gameObject()->activeSelf();
}

void MusicPlayer::SetVolume(float _Volume) {
    const float master = Audio ? Audio->AudioVolume : 1.0f;
    MusicVolume = std::clamp(master * _Volume, 0.0f, 1.0f);
    if (gd::AudioSource* s = CurMusic.get()) s->volume(MusicVolume);
}

void MusicPlayer::StopMusic() {
    if (!CurMusicActive()) return;
    gd::AudioSource* s = CurMusic.get();
    s->Stop();
    gd::Object::Destroy(s->gameObject());
    CurMusic = nullptr;
}

void MusicPlayer::PauseMusic() {
    if (CurMusicActive()) CurMusic->Pause();
    MusicStoped = true;
}

void MusicPlayer::PlayMusic() {
    if (CurMusicActive()) CurMusic->Play();
    MusicStoped = false;
}

void MusicPlayer::PlayMusic(const std::string& m_MusicName) {
    PlayMusic(m_MusicName, true, 1, 500, 0);
}

void MusicPlayer::PlayMusic(const std::string& m_MusicName, bool m_IsLoop, float m_MinDistance,
                            float m_MaxDistance, int32_t m_SpatialBlend) {
    if (MusicStoped) return;
    StopMusic();
    const uint64_t request = ++request_;
    if (m_MusicName.empty()) return;
    gd::Ref<MusicPlayer> self(this);
    AddAudioClip<gd::AudioClip>(AUDIOPATH + m_MusicName, [=](std::shared_ptr<gd::AudioClip> clip) {
        MusicPlayer* player = self.get();
        // A later request (another track, or none) supersedes this one: playing it as well would
        // leave two tracks running with only one of them ever stopped.
        if (!player || request != player->request_) return;
        auto* source = CreateAudioSourceChild(
            player->transform(), m_MusicName, std::move(clip),
            {m_IsLoop, m_MinDistance, m_MaxDistance, m_SpatialBlend, player->MusicVolume});
        player->CurMusic = source;
        // Switched off while the clip was on its way: keep it as the paused track, to be resumed
        // when music is switched on, rather than playing against the switch.
        if (!player->MusicStoped) source->Play();
    });
}

}  // namespace LW
