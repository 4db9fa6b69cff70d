/*
 * Plays the sounds and the haptic pulse of a battle. Each call looks its component up afresh,
 * first through GameEntity and then through GameComponent, and does nothing when neither yields
 * one.
 */
#include "battle/BattleFeedback.h"

#include "framework/audio/AudioComponent.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/haptics/VibrationComponent.h"

namespace LW {

namespace {
SoundPlayer* Sounds() {
    AudioComponent* audio =
        GameEntity::Audio() ? GameEntity::Audio() : GameComponent::GetComponent<AudioComponent>();
    // SPlayer keeps ownership, so the pointer is for use within the calling function only.
    return audio ? audio->SPlayer.get() : nullptr;
}
}  // namespace

void BattleFeedback::PlaySound(const std::string& name) {
    if (SoundPlayer* s = Sounds()) s->PlaySound(name, false);
}

void BattleFeedback::DelayPlaySound(const std::string& name, float delay) {
    if (SoundPlayer* s = Sounds()) s->DelayPlaySound(name, delay);
}

void BattleFeedback::DelayPlay(const std::string& name, float delay) {
    // DelayPlay yields a routine that the sound player itself hosts, so the wait does not hang on
    // the fighter that asked for it.
    if (SoundPlayer* s = Sounds()) s->StartCoroutine(s->DelayPlay(name, delay));
}

void BattleFeedback::Pulse() {
    VibrationComponent* v = GameEntity::Vibration()
                                ? GameEntity::Vibration()
                                : GameComponent::GetComponent<VibrationComponent>();
    if (v) v->Play(0.27f, 0.27f, 0.08f);
}

}  // namespace LW
