/*
 * Turns the text cells of a table row into the typed fields of a record. Init builds a plan from
 * the field bindings, pairing each bound column with the action for its kind; ParseData runs that
 * plan over one row, and DeInit drops it. The plan is static and shared by all record types, so
 * one table must be finished before the next is begun.
 */
#include "data/DataSet.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/engine/Debug.h"
#include "platform/serial/FloatText.h"

namespace LW {

std::vector<DataSet::PropListInfo> DataSet::propList;

namespace detail {
std::string DemangledName(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with
    // std::free. If demangling fails, the raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace detail

namespace {
using Cells = DataSet::Cells;
using Info = DataSet::PropListInfo;

// Line ends are not listed because the table text is already split on them.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

const std::string& Cell(const Cells& cells, int32_t column) {
    if (column < 0 || static_cast<size_t>(column) >= cells.size())
        throw DataSet::CellError(column, "the row has " + std::to_string(cells.size()) +
                                             " cells, column " + std::to_string(column) +
                                             " is missing");
    return cells[static_cast<size_t>(column)];
}

// The columns of a range field that the row has: c..e, stopping early at the row's last cell.
int32_t RangeEnd(const Cells& cells, const Info& info) {
    // A row of 5 cells with a range of columns 3 to 9 gives 4, so two cells are read. The size is
    // made signed before subtracting, so an empty row gives -1 and the callers' loops do not run.
    return std::min<int32_t>(info.attr.offsetEnd, static_cast<int32_t>(cells.size()) - 1);
}

// An empty cell counts as 0, but one holding only blanks is an error. " +7 " gives 7, while "12x"
// and a number too large for the type throw.
template <class I>
I ParseInteger(const std::string& cell, int32_t column) {
    std::string_view s = Trimmed(cell);
    if (cell.empty()) return 0;
    // from_chars takes a minus sign but no plus, so one plus is removed here. "+-5" keeps its plus
    // and is therefore refused.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    I value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw DataSet::CellError(column,
                                 "'" + cell + "' is not a whole number of the column's size");
    return value;
}

float ParseFloat(const std::string& cell, int32_t column) {
    std::string_view s = Trimmed(cell);
    if (cell.empty()) return 0.0f;
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    float value = 0;
    if (!gd::ParseFloat(s, value))
        throw DataSet::CellError(column, "'" + cell + "' is not a number");
    return value;
}

std::string Unescaped(const std::string& cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        // Only a backslash followed by n is replaced, since a cell cannot contain a real line
        // break; other backslashes pass through unchanged.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

void ParseInt32(DataSet& r, const Cells& cells, const Info& info) {
    int32_t v = ParseInteger<int32_t>(Cell(cells, info.attr.offset), info.attr.offset);
    info.prop->set(r, v);
    if (info.attr.isKey) r.keyInt = v;
}

void ParseInt64(DataSet& r, const Cells& cells, const Info& info) {
    int64_t v = ParseInteger<int64_t>(Cell(cells, info.attr.offset), info.attr.offset);
    info.prop->set(r, v);
    if (info.attr.isKey)
        r.keyInt = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

void ParseInt32Array(DataSet& r, const Cells& cells, const Info& info) {
    std::vector<int32_t> values;
    for (int32_t c = info.attr.offset, e = RangeEnd(cells, info); c <= e; ++c)
        values.push_back(ParseInteger<int32_t>(cells[static_cast<size_t>(c)], c));
    info.prop->set(r, std::move(values));
}

void ParseString(DataSet& r, const Cells& cells, const Info& info) {
    const std::string& cell = Cell(cells, info.attr.offset);
    info.prop->set(r, Unescaped(cell));
    // The key is the cell as written, so a backslash and n stay two characters in it although the
    // field gets a line break.
    if (info.attr.isKey) r.keyString = cell;
}

void ParseStringList(DataSet& r, const Cells& cells, const Info& info) {
    std::vector<std::string> values;
    for (int32_t c = info.attr.offset, e = RangeEnd(cells, info); c <= e; ++c)
        values.push_back(Unescaped(cells[static_cast<size_t>(c)]));
    info.prop->set(r, std::move(values));
}

void ParseFloatCell(DataSet& r, const Cells& cells, const Info& info) {
    info.prop->set(r, ParseFloat(Cell(cells, info.attr.offset), info.attr.offset));
}

void ParseBool(DataSet& r, const Cells& cells, const Info& info) {
    // Any whole number other than 0 is true and an empty cell is false; a word such as "true"
    // throws.
    info.prop->set(r, ParseInteger<int32_t>(Cell(cells, info.attr.offset), info.attr.offset) != 0);
}

void ParseMapIntInt(DataSet& r, const Cells& cells, const Info& info) {
    std::map<int32_t, int32_t> values;
    for (int32_t c = info.attr.offset, e = RangeEnd(cells, info); c <= e; ++c) {
        int32_t v = ParseInteger<int32_t>(cells[static_cast<size_t>(c)], c);
        // Keys are positions within the range, and values of 0 or less are left out: cells 0, 5, 2
        // give {1: 5, 2: 2}.
        if (v > 0) values[c - info.attr.offset] = v;
    }
    info.prop->set(r, std::move(values));
}

// Unlike the integer map, this one keeps zeros, so each cell read has an entry.
void ParseMapIntFloat(DataSet& r, const Cells& cells, const Info& info) {
    std::map<int32_t, float> values;
    for (int32_t c = info.attr.offset, e = RangeEnd(cells, info); c <= e; ++c)
        values[c - info.attr.offset] = ParseFloat(cells[static_cast<size_t>(c)], c);
    info.prop->set(r, std::move(values));
}

Info::ActionObj ActionFor(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int32:
            return &ParseInt32;
        case FieldKind::Int64:
            return &ParseInt64;
        case FieldKind::Int32Array:
            return &ParseInt32Array;
        case FieldKind::String:
            return &ParseString;
        case FieldKind::StringList:
            return &ParseStringList;
        case FieldKind::Float:
            return &ParseFloatCell;
        case FieldKind::Bool:
            return &ParseBool;
        case FieldKind::MapIntInt:
            return &ParseMapIntInt;
        case FieldKind::MapIntFloat:
            return &ParseMapIntFloat;
        case FieldKind::Unsupported:
            break;
    }
    return nullptr;
}
}  // namespace

void DataSet::Init(const std::vector<DataField>& fields) {
    parseLength_ = 0;
    propList.clear();
    for (const DataField& field : fields) {
        if (field.attr.offset < 0) continue;
        // Measured before the support check, so a column whose type has no action still counts:
        // last columns 0, 3 and 9 give a length of 10.
        parseLength_ = std::max(parseLength_, field.attr.offsetEnd + 1);
        Info::ActionObj action = field.set ? ActionFor(field.kind) : nullptr;
        if (!action) {
            gd::Debug::LogError("DataSet not supported for property type: " + field.typeName +
                                " Property name: " + field.name);
            continue;
        }
        // The entry points into the caller's list, which must stay alive and unmoved until DeInit.
        propList.push_back(Info{&field, field.attr, action});
    }
}

void DataSet::DeInit() {
    parseLength_ = 0;
    propList.clear();
}

// Both keys are reset first because only a key column sets them. PostParse comes last and sees the
// filled fields; if a cell throws, it is not reached and later fields stay unset.
void DataSet::ParseData(const Cells& _itemInfoList) {
    keyInt = 0;
    keyString.clear();
    for (const Info& info : propList) info.action(*this, _itemInfoList, info);
    PostParse(_itemInfoList);
}

}  // namespace LW
