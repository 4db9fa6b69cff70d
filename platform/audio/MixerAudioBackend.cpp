/*
 * Maps voices onto SDL_mixer channels, using the channel number as the voice id and as the index
 * into channels_. Open starts the audio subsystem and the mixer, and the destructor shuts them
 * down in reverse order. Clips are converted to mixer chunks on first play and the chunk stays
 * with the clip, so a channel holds its clip for as long as the mixer may read from it. Calls with
 * a voice that is not in use do nothing.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/engine/Debug.h"

namespace gd {
namespace {

constexpr int kInitialChannels = 16;
constexpr int kOutputRate = 44100;
constexpr int kChunkFrames = 1024;

int MixVolume(float v) {
    // Written as a negation so that NaN also gives silence. With the mixer's maximum of 128, a
    // volume of 0.5 becomes 64.
    if (!(v > 0)) return 0;
    if (v >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

Mix_Chunk* ChunkOf(AudioClip& clip) {
    if (!clip.native) {
        // The chunk holds the samples converted to the output's format; the file's bytes are
        // needed only while it is made.
        std::string error;
        const std::string bytes = clip.ReadBytes(error);
        if (bytes.empty()) {
            Debug::LogError("audio: cannot prepare " + clip.name() + ": " + error);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes the loader close the stream, also when loading fails. The stream reads
        // `bytes` in place, so the string has to live until this call returns.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Debug::LogError("audio: cannot prepare " + clip.name() + ": " + Mix_GetError());
            return nullptr;
        }
        // The deleter restores the chunk's type, so the clip can own it as a plain void pointer.
        clip.native = std::shared_ptr<void>(
            chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    return static_cast<Mix_Chunk*>(clip.native.get());
}

}  // namespace

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        error = Mix_GetError();
        // Balances the successful initialisation above; no backend exists yet whose destructor
        // would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::shared_ptr<MixerAudioBackend>(new MixerAudioBackend());
    // Sized by the count the mixer reports, not the count asked for, so that each index is a real
    // channel.
    backend->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // -1 halts every channel. This comes before the clips are dropped, since dropping one may free
    // a chunk that is still being mixed.
    Mix_HaltChannel(-1);
    channels_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::Valid(VoiceId voice) const {
    return voice >= 0 && voice < static_cast<int>(channels_.size()) && channels_[voice].used;
}

VoiceId MixerAudioBackend::AcquireVoice(std::string_view) {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].used) {
            channels_[i].used = true;
            return static_cast<VoiceId>(i);
        }
    // All taken: grow (existing channels keep playing).
    const size_t first = channels_.size();
    // With 16 channels all in use this asks for 32, and the caller gets voice 16, the first new
    // one. A partial increase is accepted too.
    const int want = static_cast<int>(first * 2);
    const int got = Mix_AllocateChannels(want);
    if (got <= static_cast<int>(first)) {
        Debug::LogError("audio: cannot allocate more than " + std::to_string(first) +
                        " mixer channels");
        return kNoVoice;
    }
    channels_.resize(static_cast<size_t>(got));
    channels_[first].used = true;
    return static_cast<VoiceId>(first);
}

void MixerAudioBackend::ReleaseVoice(VoiceId voice) {
    if (!Valid(voice)) return;
    Mix_HaltChannel(voice);
    channels_[voice] = Channel{};
}

void MixerAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
                             const VoiceSettings& settings) {
    if (!Valid(voice) || !clip) return;
    // Prepared before the channel is halted, so a clip that cannot be prepared leaves the current
    // sound playing.
    Mix_Chunk* chunk = ChunkOf(*clip);
    if (!chunk) return;
    // Must precede the assignment below, which may release the last reference to the chunk being
    // played.
    Mix_HaltChannel(voice);
    channels_[voice].clip = clip;
    // Volume belongs to the channel and outlasts a sound, so it is set on every play. For loops,
    // -1 repeats without end and 0 plays once.
    Mix_Volume(voice, MixVolume(settings.volume));
    if (Mix_PlayChannel(voice, chunk, settings.loop ? -1 : 0) < 0)
        Debug::LogError("audio: cannot play " + clip->name() + ": " + Mix_GetError());
}

void MixerAudioBackend::Pause(VoiceId voice) {
    if (Valid(voice) && Mix_Playing(voice) && !Mix_Paused(voice)) Mix_Pause(voice);
}

void MixerAudioBackend::Resume(VoiceId voice) {
    if (Valid(voice) && Mix_Paused(voice)) Mix_Resume(voice);
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (Valid(voice)) Mix_HaltChannel(voice);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Valid(voice)) Mix_Volume(voice, MixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) {
    return Valid(voice) && Mix_Playing(voice) != 0 && Mix_Paused(voice) == 0;
}

}  // namespace gd
