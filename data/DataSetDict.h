#pragma once
// A table of DataSet records. A row that cannot be parsed (a missing single-cell column, a
// number cell that is not a number) is reported with its table, line and column and left out;
// the rest of the table loads. With two rows of one key, the first one stays.
#include <memory>
#include <string>

#include "data/DataDict.h"
#include "data/DataSet.h"
#include "platform/engine/Debug.h"

namespace LW {

template <class T>
class DataSetDict : public DataDict<T> {
    static_assert(std::is_base_of_v<DataSet, T>);

  public:
    using Cells = typename DataDict<T>::Cells;

    void Init() override { DataSet::Init<T>(); }
    int32_t GetParseLength() override { return DataSet::parseLength(); }
    void DeInit() override { DataSet::DeInit(); }

    void DoParse(const Cells& _itemList) override {
        auto record = std::make_unique<T>();
        try {
            record->ParseData(_itemList);
        } catch (const DataSet::CellError& e) {
            gd::Debug::LogError(
                "table " +
                (this->tableName_.empty() ? std::string("(unnamed)") : this->tableName_) +
                ", line " + std::to_string(this->currentLine_) + ", column " +
                std::to_string(e.column) + ": " + e.what() + "; the row is left out");
            return;
        }
        const int32_t key = record->keyInt;
        if (T* existing = this->Find(key)) {
            existing->ParseDuplicate(*record);
            return;
        }
        this->Add(key, std::move(record));
    }
};

}  // namespace LW
