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
    Addressables::RegisterKind<AudioClip>(
        [](const std::string& file, std::string_view address) -> std::shared_ptr<void> {
            std::string error;
            auto clip = AudioClip::Load(file, error);
            if (!clip) Debug::LogError("audio clip " + std::string(address) + ": " + error);
            return clip;
        });
    return true;
}();
}  // namespace

namespace {
bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    bytes.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size < 0 || !in.read(bytes.data(), size)) {
        error = path + ": cannot read";
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadFile(path, bytes, error)) return nullptr;
    auto clip = FromBytes(std::filesystem::path(path).filename().string(), std::move(bytes), error);
    if (!clip) {
        error = path + ": " + error;
        return nullptr;
    }
    // The samples stay in the file until something plays them: a silent run never needs them.
    clip->path_ = path;
    std::string().swap(clip->bytes_);
    return clip;
}

std::string AudioClip::ReadBytes(std::string& error) const {
    if (path_.empty()) return bytes_;
    std::string bytes;
    if (!ReadFile(path_, bytes, error)) return {};
    const auto wav = ReadWavFormat(bytes, error);
    if (!wav) {
        error = path_ + ": " + error;
        return {};
    }
    if (wav->sampleRate != frequency_ || wav->channels != channels_ || wav->frames() != frames_) {
        error = path_ + ": no longer the clip that was loaded";
        return {};
    }
    return bytes;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string bytes,
                                                std::string& error) {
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
