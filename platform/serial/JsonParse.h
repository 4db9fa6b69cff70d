#pragma once
// The one entry point through which JSON text from outside the program or from authored content
// becomes a document: settings, the configuration and the documents delivered for it, promotion
// lists, prefabs, scenes, skeletons and the save tool's input all go through it.
//
// Unlike a bare parse it never throws, refuses a number out of the range of a double (1e999)
// instead of letting the library's exception escape, and refuses text nesting deeper than the
// bound before the document is built, so that no later recursive walk can exhaust the stack.
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/serial/JsonParseError.h"

namespace gd {

// The whole of `text` as one JSON value. False with `error` saying where and why otherwise; `out`
// is then left as it was.
bool ParseJson(std::string_view text, nlohmann::json& out, JsonParseError& error,
               int maxNesting = kMaxJsonNesting);
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, JsonParseError& error,
               int maxNesting = kMaxJsonNesting);

}  // namespace gd
