#pragma once
// A member of a flat saved record, by name: a whole number or a list of whole numbers. The save
// codec and the JSON mapping both speak in these, so a record maps itself once.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace gd {

using RecordValue = std::variant<int32_t, std::vector<int32_t>>;

struct RecordField {
    std::string name;
    RecordValue value;
    bool operator==(const RecordField&) const = default;
};

// A class instance with its members in declaration order.
struct ClassRecord {
    std::string className;    // "GameData"
    std::string libraryName;  // the assembly that defines the class
    std::vector<RecordField> members;

    // The member of that name, or null.
    const RecordField* Find(const std::string& name) const {
        for (const RecordField& f : members)
            if (f.name == name) return &f;
        return nullptr;
    }
};

}  // namespace gd
