#pragma once
// Save files in the persistent data folder, in the .NET binary serialisation format.
//
// A save never writes over the previous file in place: the new record goes to a temporary file
// in the same folder, is flushed to the disk, and is then renamed over the old one. A crash or a
// power loss during a save therefore leaves either the old record or the new one, never a mix.
#include "data/IGameSave.h"

namespace LW {

class StandaloneSaveManager : public IGameSave {
  public:
    // Logs "BinarySerialize failed: " + why when the record cannot be written; the old file stays.
    void BinarySerialize(const std::string& filename, const GameData& data) override;
    // Logs "BinaryDeserialize failed: " + why for a file that cannot be decoded.
    std::optional<GameData> BinaryDeserialize(const std::string& filename) override;
    void Delete(const std::string& filename) override;
    bool FileExists(const std::string& filename) override;
    std::string GetFullPath(const std::string& filename) override;
    // Nothing to do: a save is on the disk when BinarySerialize returns.
    void WriteToDisk() override {}

    // The same, for any path (the save inspector uses them). False with `error` on failure.
    static bool WriteFile(const std::string& path, const GameData& data, std::string& error);
    static bool ReadFile(const std::string& path, GameData& out, std::string& error);
};

}  // namespace LW
