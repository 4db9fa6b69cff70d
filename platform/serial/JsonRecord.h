#pragma once
// A flat record as one line of JSON, mapped by exact member name: {"Gold":3,"AdCount":[1,0]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/RecordField.h"

namespace gd {

class JsonRecord {
  public:
    // One line, members in the given order.
    static std::string Write(const std::vector<RecordField>& members);
    // Reads a JSON object whose members are exactly those of `shape` (same names, and a whole
    // number or a list of whole numbers as in `shape`, each within 32 bits), in any order.
    // Returns the members in the order of `shape`; nullopt with `error` naming the member or the
    // place of a syntax error otherwise.
    static std::optional<std::vector<RecordField>> Read(std::string_view text,
                                                        const std::vector<RecordField>& shape,
                                                        std::string& error);
};

}  // namespace gd
