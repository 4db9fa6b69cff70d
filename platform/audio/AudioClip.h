#pragma once
// A decoded-enough sound: the WAV file's bytes (handed to the output backend when it first plays)
// and its format and length. Clips are shared: every source and load that holds one keeps it.
#include <memory>
#include <optional>
#include <string>

namespace gd {

class AudioClip {
public:
    // Reads and checks a WAV file. Returns null and sets `error` when the file is missing or is
    // not a WAV we can play; the error names the file.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
    // A clip from WAV bytes already in memory; `name` identifies it in logs and recordings.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string bytes, std::string& error);

    // The clip's name: its file name ("hit.wav").
    const std::string& name() const { return name_; }
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    long long samples() const { return frames_; }
    const std::string& bytes() const { return bytes_; }

    // What an output backend derives from the bytes (a mixer chunk), kept with the clip so that it
    // is built once and lives exactly as long as the clip.
    std::shared_ptr<void> native;

private:
    std::string name_;
    std::string bytes_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    long long frames_ = 0;
};

}  // namespace gd
