#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <fstream>

#include "platform/assets/Addressables.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Debug.h"

namespace gd {
namespace {
// Clips come from the addressable store ("Bundle/Music/Sound/hit.wav"). A missing file is the
// store's quiet miss; a file that is there but cannot be played is a content error, logged.
[[maybe_unused]] const bool registered = [] {
    Addressables::RegisterKind<AudioClip>([](const std::string& file, std::string_view address) -> std::shared_ptr<void> {
        std::string error;
        auto clip = AudioClip::Load(file, error);
        if (!clip) Debug::LogError("audio clip " + std::string(address) + ": " + error);
        return clip;
    });
    return true;
}();
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size < 0 || !in.read(bytes.data(), size)) {
        error = path + ": cannot read";
        return nullptr;
    }
    auto clip = FromBytes(std::filesystem::path(path).filename().string(), std::move(bytes), error);
    if (!clip) error = path + ": " + error;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string bytes, std::string& error) {
    // Only the header: the samples are decoded by the output when the clip first plays.
    auto wav = ReadWavFormat(bytes, error);
    if (!wav) return nullptr;
    if (wav->frames() == 0) {
        error = "no samples";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->bytes_ = std::move(bytes);
    clip->length_ = wav->length();
    clip->frequency_ = wav->sampleRate;
    clip->channels_ = wav->channels;
    clip->frames_ = wav->frames();
    return clip;
}

}  // namespace gd
