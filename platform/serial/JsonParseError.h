#pragma once
// Why a JSON text was refused, for readers that may not see the JSON library itself.
#include <string>

namespace gd {

// Lists and objects may nest this deep in any JSON text the program reads. Real documents nest
// a handful of levels; the bound keeps the recursive walks over a document (turning a value back
// into text, building a prefab's object tree) off the end of the stack.
inline constexpr int kMaxJsonNesting = 64;

struct JsonParseError {
    enum class Kind {
        Syntax,      // not JSON text
        OutOfRange,  // a number no double holds (1e999)
        TooDeep,     // lists and objects nested deeper than the bound
    };
    Kind kind = Kind::Syntax;
    // Where the offending character or number starts, from 1; 0 when not known (TooDeep).
    int line = 0, column = 0;
    // The path of the value being read ("ad.banner.network[1].w"); empty at the top level.
    std::string field;
    // The offending number as written (OutOfRange), shortened when long.
    std::string token;
    int bound = kMaxJsonNesting;  // the nesting bound in force (TooDeep)

    // "line 3, column 14: not valid JSON",
    // "banner (line 1, column 11): the number 1e999 is out of range",
    // "a[0][0]...: lists and objects nest deeper than 64 levels".
    // Bytes that are not valid text (a key from a broken file) are escaped.
    std::string Text() const;
    // "line 3, column 14", or the field alone when the place is not known.
    std::string Place() const;
};

}  // namespace gd
