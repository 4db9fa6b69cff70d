#pragma once
// A sound: its format and length, read from the WAV file's header, and where its samples are.
// A clip loaded from a file keeps none of them: the output backend reads them again when it
// first plays the clip (and keeps what it makes of them). Clips are shared: every source and load
// that holds one keeps it.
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
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string bytes,
                                                std::string& error);

    // The clip's name: its file name ("hit.wav").
    const std::string& name() const { return name_; }
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    long long samples() const { return frames_; }
    // The WAV file's bytes: those the clip was made from, or its file read again. Empty, with
    // `error` naming the file, when the file can no longer be read or no longer holds this clip.
    std::string ReadBytes(std::string& error) const;
    // Bytes of the file the clip itself keeps (none for a clip loaded from a file).
    size_t heldBytes() const { return bytes_.size(); }

    // What an output backend derives from the bytes (a mixer chunk), kept with the clip so that it
    // is built once and lives exactly as long as the clip.
    std::shared_ptr<void> native;

  private:
    std::string name_;
    std::string path_;   // the file, for a clip loaded from one
    std::string bytes_;  // the file's bytes, for a clip made from bytes in memory
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    long long frames_ = 0;
};

}  // namespace gd
