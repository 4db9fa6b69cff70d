#pragma once
// Where the progress record is kept. Only GameData is ever saved, so the operations take it.
#include <optional>
#include <string>

#include "data/GameData.h"

namespace LW {

class IGameSave {
  public:
    virtual ~IGameSave() = default;
    virtual void BinarySerialize(const std::string& filename, const GameData& data) = 0;
    // The record in the file; a default record when there is no file; nullopt when the file
    // exists but cannot be read as a record (which is then kept aside, never written over).
    virtual std::optional<GameData> BinaryDeserialize(const std::string& filename) = 0;
    virtual void Delete(const std::string& filename) = 0;
    virtual bool FileExists(const std::string& filename) = 0;
    virtual std::string GetFullPath(const std::string& filename) = 0;
    virtual void WriteToDisk() = 0;
};

}  // namespace LW
