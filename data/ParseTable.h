#pragma once
// Loads a table shipped with the game's built-in resources. A missing table is an error in the
// build, not in the player's data: it is logged and leaves the table empty, so the caller's
// lookups fail softly instead of finding the previous parse's rows. A table that is there but
// empty, or whose file stops inside a line (a copy or a download cut short), is read as it is
// and logged with its path, so the fault is found where it lies rather than by its symptoms.
#include <string>
#include <string_view>

#include "data/DataSetDict.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Debug.h"

namespace LW {

namespace table_detail {

// The line (1-based, as the parser counts them) after which the text stops without the line
// break that ends its other lines, or 0 when it ends as it should. Every shipped table ends its
// last row with a line break, so a text that stops in the middle of a line, or between the CR
// and the LF of a CR LF pair, has lost its end.
inline int CutAfterLine(std::string_view text) {
    if (text.empty()) return 0;
    const char last = text.back();
    const bool crlf = text.find("\r\n") != std::string_view::npos;
    const bool cut = (last != '\n' && last != '\r') || (last == '\r' && crlf);
    if (!cut || text.find_first_of("\r\n") == std::string_view::npos) return 0;
    int line = 1;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) ++line;
    return line;
}

inline bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace table_detail

template <class T>
void ParseTable(DataSetDict<T>& table, const std::string& path) {
    auto asset = gd::Resources::Load<gd::TextAsset>(path);
    if (!asset) {
        gd::Debug::LogError("table " + path + " is missing from the built-in resources");
        table.Clear();
        return;
    }
    table.ParseData(asset->text, path);
    if (table_detail::Blank(asset->text)) {
        gd::Debug::LogError("table " + path + " is empty");
        return;
    }
    if (const int line = table_detail::CutAfterLine(asset->text))
        gd::Debug::LogError("table " + path + " ends in line " + std::to_string(line) +
                            " without a whole line break: the file looks cut short");
    if (table.Count() == 0) gd::Debug::LogError("table " + path + " has no rows");
}

}  // namespace LW
