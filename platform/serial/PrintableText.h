#pragma once
// Bytes from outside (a broken save, a key of a broken document) made fit for a log line.
#include <string>
#include <string_view>

namespace gd {

// `bytes` with every byte that is not part of valid UTF-8 text, and every control character,
// written as \xNN. Valid text, Chinese included, passes unchanged.
std::string PrintableText(std::string_view bytes);

}  // namespace gd
