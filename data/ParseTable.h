#pragma once
// Loads a table shipped with the game's built-in resources. A missing table is an error in the
// build, not in the player's data: it is logged and leaves the table empty, so the caller's
// lookups fail softly instead of finding the previous parse's rows.
#include <string>

#include "data/DataSetDict.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Debug.h"

namespace LW {

template <class T>
void ParseTable(DataSetDict<T>& table, const std::string& path) {
    auto asset = gd::Resources::Load<gd::TextAsset>(path);
    if (!asset) {
        gd::Debug::LogError("table " + path + " is missing from the built-in resources");
        table.Clear();
        return;
    }
    table.ParseData(asset->text, path);
}

}  // namespace LW
