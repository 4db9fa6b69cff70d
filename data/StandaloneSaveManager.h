#pragma once
// Save files in the persistent data folder, in the .NET binary serialisation format.
//
// A save never writes over the previous file in place: the new record goes to a temporary file
// in the same folder, is flushed to the disk, and is then renamed over the old one. A crash or a
// power loss during a save therefore leaves either the old record or the new one, never a mix.
#include "data/IGameSave.h"

namespace LW {

// A save that exists but cannot be read (cut short, not a save, not readable by the process) is
// the player's progress all the same: it is renamed aside ("<file>.unreadable-<UTC time>", a few
// kept) before anything can be written in its place, and as long as that has not succeeded no
// save replaces it.
class StandaloneSaveManager : public IGameSave {
  public:
    // Logs "BinarySerialize failed: " + why when the record cannot be written; the old file stays.
    void BinarySerialize(const std::string& filename, const GameData& data) override;
    // Logs "BinaryDeserialize failed: " + why for a file that cannot be decoded, moves it aside
    // and warns, naming the file, why and where it was kept.
    std::optional<GameData> BinaryDeserialize(const std::string& filename) override;
    // Copies a save that was read but held impossible values aside ("<file>.invalid-<UTC time>")
    // before the repaired record replaces it; until the copy exists no save replaces the file.
    // The copy's path, or empty with a warning.
    std::string KeepOriginal(const std::string& filename);
    void Delete(const std::string& filename) override;
    bool FileExists(const std::string& filename) override;
    std::string GetFullPath(const std::string& filename) override;
    // Nothing to do: a save is on the disk when BinarySerialize returns.
    void WriteToDisk() override {}

    // The same, for any path (the save inspector uses them). False with `error` on failure; the
    // error shows bytes of a broken file escaped (\xNN). WriteFile refuses a path whose folder
    // does not exist.
    static bool WriteFile(const std::string& path, const GameData& data, std::string& error);
    static bool ReadFile(const std::string& path, GameData& out, std::string& error);

  private:
    // A file that must be kept aside, moved or copied, before a save may replace it.
    struct Guard {
        std::string path;
        std::string label;
        bool move = true;
    };
    std::optional<Guard> guard_;
    static bool ReadRecord(const std::string& path, GameData& out, std::string& error);
    static bool WriteRecord(const std::string& path, const GameData& data, std::string& error);
    // Keeps the guarded file aside; true when nothing (any longer) stands in a save's way.
    bool KeepAside(std::string& kept, std::string& error);
};

}  // namespace LW
