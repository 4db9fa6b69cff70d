#pragma once
// The column binding of one field of a table record.
#include <cstdint>

namespace LW {

struct ParseAttribute {
    // First column read; negative means the field is not bound.
    int32_t offset = -1;
    // Last column read (inclusive): equal to offset for single-cell fields.
    int32_t offsetEnd = -1;
    // Kept with the binding; the parse actions always advance one column at a time.
    int32_t step = 1;
    bool isKey = false;

    explicit ParseAttribute(int32_t _offset) : offset(_offset), offsetEnd(_offset) {}
    ParseAttribute(int32_t _offset, bool _isKey)
        : offset(_offset), offsetEnd(_offset), isKey(_isKey) {}
    ParseAttribute(int32_t _start, int32_t _end) : offset(_start), offsetEnd(_end) {}
    ParseAttribute(int32_t _start, int32_t _end, int32_t _step)
        : offset(_start), offsetEnd(_end), step(_step) {}
};

}  // namespace LW
