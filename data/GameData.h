#pragma once
// The player's progress: the one record that is saved.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/RecordField.h"

namespace LW {

struct GameData {
    // 1 once the first-run guide is finished; nothing is written to disk before that.
    int32_t NoviceGuide = 0;
    int32_t Gold = 0;
    // Current level number (20001 is the first level).
    int32_t Level = 0;
    // Per board cell, in board order: rewarded adverts watched for the cell's piece.
    std::vector<int32_t> AdCount;
    // Per board cell: 1 while the cell shows its "new" badge.
    std::vector<int32_t> newEquipCount;

    bool operator==(const GameData&) const = default;

    // How the record is saved: the class GameData of the game's main assembly.
    static constexpr const char* kClassName = "GameData";
    static constexpr const char* kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The five members by name, in declaration order.
    std::vector<gd::RecordField> Fields() const;
    gd::ClassRecord ToRecord() const;
    // The record's members by name; false with `error` when the class or a member is not
    // GameData's.
    static bool FromFields(const std::vector<gd::RecordField>& fields, GameData& out,
                           std::string& error);
    static bool FromRecord(const gd::ClassRecord& record, GameData& out, std::string& error);
};

}  // namespace LW
