#pragma once
// The .NET binary object-serialisation format (MS-NRBF), for one class instance whose members are
// 32-bit integers and lists of 32-bit integers (System.Collections.Generic.List`1 of Int32).
//
// Encode writes the bytes BinaryFormatter writes for such an object: header, library, the class
// with its member types, the primitives inline, each list as a List`1 record (the later ones
// reusing the first one's metadata) and its _items array, the end record.
//
// Decode reads what a .NET or Mono program writes for it: records in any order, objects inline
// or referenced, shared arrays, list capacities larger than their sizes, null runs. It reads
// only inside the input, bounds every length by what is left of it, and throws nrbf::Error with
// the offset and what is wrong for anything malformed or outside the supported shapes.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/serial/RecordField.h"

namespace gd::nrbf {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The class name .NET gives List<int>.
inline constexpr const char* kInt32ListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

std::vector<uint8_t> Encode(const ClassRecord& record);
ClassRecord Decode(std::span<const uint8_t> bytes);

}  // namespace gd::nrbf
