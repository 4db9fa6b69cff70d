#pragma once
// Base of every table record, and the parser state shared by all record types: the bound fields
// of the type being parsed (`propList`) and the number of columns a full row has. That state
// belongs to one table parse at a time (Init .. DeInit), so parsing is not reentrant.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataField.h"

namespace LW {

class DataSet {
  public:
    using Cells = std::vector<std::string>;

    struct PropListInfo {
        using ActionObj = void (*)(DataSet& record, const Cells& cells, const PropListInfo& info);
        const DataField* prop = nullptr;
        ParseAttribute attr{-1};
        ActionObj action = nullptr;
    };

    // A cell that cannot feed its field (missing from a short row, or not a number).
    struct CellError : std::runtime_error {
        CellError(int32_t column, const std::string& what)
            : std::runtime_error(what), column(column) {}
        int32_t column;
    };

    virtual ~DataSet() = default;

    int32_t keyInt = 0;
    std::string keyString;

    virtual void PostParse(const Cells& /*_itemInfoList*/) {}
    virtual void ParseDuplicate(DataSet& /*ds*/) {}
    // Parses one row into this record; throws CellError for a malformed cell.
    virtual void ParseData(const Cells& _itemInfoList);

    // Builds propList and parseLength for a record type's fields. propList points into
    // `fields`, which must outlive the parse (record types keep theirs in a static).
    static void Init(const std::vector<DataField>& fields);
    template <class T>
    static void Init() {
        Init(T::Fields());
    }
    static void DeInit();

    static int32_t parseLength() { return parseLength_; }
    static void parseLength(int32_t value) { parseLength_ = value; }
    static std::vector<PropListInfo> propList;

  private:
    static inline int32_t parseLength_ = 0;
};

}  // namespace LW
