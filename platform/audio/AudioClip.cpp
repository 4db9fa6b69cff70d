#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/WavFile.h"

namespace gd {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto clip = FromBytes(std::filesystem::path(path).filename().string(), ss.str(), error);
    if (!clip) error = path + ": " + error;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string bytes, std::string& error) {
    auto wav = DecodeWav(bytes, error);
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
