#pragma once
// One bound field of a table record type: its name, value kind, column binding and a way to
// store a parsed value into a record. A record type lists its fields once, in declaration order:
//     static const std::vector<DataField>& Fields() {
//         static const std::vector<DataField> f = {
//             Bind("level_id", &monsterData::level_id, ParseAttribute(0, true)), ...};
//         return f;
//     }
// The value kind follows from the member's type; a type the parser has no action for is kept
// as Unsupported so that the parser can name it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "data/ParseAttribute.h"

namespace LW {

class DataSet;

enum class FieldKind {
    Int32,
    Int64,
    Int32Array,
    String,
    StringList,  // a list or an array of strings: one action serves both
    Float,
    Bool,
    MapIntInt,
    MapIntFloat,
    Unsupported,
};

using FieldValue =
    std::variant<int32_t, int64_t, std::vector<int32_t>, std::string, std::vector<std::string>,
                 float, bool, std::map<int32_t, int32_t>, std::map<int32_t, float>>;

struct DataField {
    std::string name;
    std::string typeName;
    FieldKind kind = FieldKind::Unsupported;
    ParseAttribute attr{-1};
    std::function<void(DataSet&, FieldValue&&)> set;  // empty for Unsupported
};

namespace detail {
std::string DemangledName(const char* mangled);

template <class M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, int32_t>)
        return FieldKind::Int32;
    else if constexpr (std::is_same_v<M, int64_t>)
        return FieldKind::Int64;
    else if constexpr (std::is_same_v<M, std::vector<int32_t>>)
        return FieldKind::Int32Array;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>)
        return FieldKind::StringList;
    else if constexpr (std::is_same_v<M, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, std::map<int32_t, int32_t>>)
        return FieldKind::MapIntInt;
    else if constexpr (std::is_same_v<M, std::map<int32_t, float>>)
        return FieldKind::MapIntFloat;
    else
        return FieldKind::Unsupported;
}
}  // namespace detail

template <class R, class M>
DataField Bind(const char* name, M R::*member, ParseAttribute attr) {
    static_assert(std::is_base_of_v<DataSet, R>);
    DataField f{name, detail::DemangledName(typeid(M).name()), detail::KindOf<M>(), attr, {}};
    if constexpr (detail::KindOf<M>() != FieldKind::Unsupported) {
        f.set = [member](DataSet& record, FieldValue&& value) {
            static_cast<R&>(record).*member = std::get<M>(std::move(value));
        };
    }
    return f;
}

}  // namespace LW
