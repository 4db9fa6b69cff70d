/*
 * Drives one backend voice on behalf of a scene object. The voice is acquired at the first Play
 * that has a clip, then kept through stops and disabling until Release. The backend pointer, voice
 * and paused flag are reset together there, and a later Play would acquire afresh from the backend
 * then current.
 */
#include "platform/audio/AudioSource.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace gd {

GD_REGISTER_TYPE(gd::AudioSource, gd::Behaviour);

AudioSource::~AudioSource() {
    Release();
}

void AudioSource::volume(float v) {
    settings_.volume = v < 0 ? 0 : v > 1 ? 1 : v;
    if (backend_) backend_->SetVolume(voice_, settings_.volume);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source: " + name());
        return;
    }
    if (!clip_) return;
    if (!backend_) {
        backend_ = AudioDevice::Current();
        voice_ = backend_->AcquireVoice(name());
    }
    if (voice_ == kNoVoice) return;
    if (paused_) {
        paused_ = false;
        backend_->Resume(voice_);
        return;
    }
    backend_->Play(voice_, clip_, settings_);
}

void AudioSource::Pause() {
    // A clip that has run out is not marked paused; otherwise the next Play would try to resume it
    // instead of starting it again.
    if (!backend_ || paused_ || !backend_->IsPlaying(voice_)) return;
    backend_->Pause(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!backend_ || !paused_) return;
    paused_ = false;
    backend_->Resume(voice_);
}

void AudioSource::Stop() {
    paused_ = false;
    if (backend_) backend_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return backend_ && !paused_ && backend_->IsPlaying(voice_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

void AudioSource::Release() {
    if (!backend_) return;
    // The voice number has meaning only for this backend, so it is given back before the pointer
    // goes. OnDestroy and the destructor both come here; the second call finds no backend and
    // returns.
    backend_->ReleaseVoice(voice_);
    backend_.reset();
    voice_ = kNoVoice;
    paused_ = false;
}

}  // namespace gd
