#pragma once
// A content table read by the game's own parser, remembering where each record came from so
// that a problem can name its line. Unlike the game's table, which logs a malformed row and goes
// on, this one turns every irregularity into a problem of the report: a cell that cannot feed
// its field, a row with more or fewer cells than the table has columns, a repeated key, missing
// header lines, text that is not UTF-8.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Report.h"
#include "data/DataSetDict.h"

namespace LW {

// Line bookkeeping shared by every table type.
class TableText {
  public:
    // Lines of the text with their 1-based numbers, split and filtered as the parser does
    // (LF, CR and CR LF end a line; empty lines are dropped).
    struct Line {
        int number = 0;
        std::string text;
    };
    static std::vector<Line> NonEmptyLines(const std::string& text);
    // Byte offset of the first byte that breaks UTF-8, or nullopt when the text is valid.
    static std::optional<size_t> InvalidUtf8At(const std::string& text);
    // Optionally signed digits with blanks around them, as number cells are written.
    static bool IsWholeNumber(const std::string& cell);
    // The 1-based line holding byte `offset`.
    static int LineAt(const std::string& text, size_t offset);
};

template <class T>
class CheckedTable : public DataSetDict<T> {
  public:
    using Cells = typename DataSetDict<T>::Cells;

    // Parses `text`, reporting under `shownPath`. A table without its three header lines has no
    // rows that the game would read, so its rows are not parsed.
    void Check(const std::string& text, const std::string& shownPath, Report& report) {
        shownPath_ = shownPath;
        report_ = &report;
        if (auto bad = TableText::InvalidUtf8At(text))
            report.Add(shownPath, TableText::LineAt(text, *bad),
                       "the text is not UTF-8 (saved in another encoding?)");
        const auto lines = TableText::NonEmptyLines(text);
        if (lines.size() < 3) {
            report.Add(shownPath, "the table needs three header lines before its rows, it has " +
                                      std::to_string(lines.size()) + " non-empty lines");
            this->Clear();
            return;
        }
        // A lost header line makes the first row a header, silently: a header that starts with a
        // number is most likely that row.
        for (size_t i = 0; i < 3; ++i) {
            const std::string first = lines[i].text.substr(0, lines[i].text.find(','));
            if (TableText::IsWholeNumber(first))
                report.Add(shownPath, lines[i].number,
                           "read as header line " + std::to_string(i + 1) +
                               " but looks like a row: the table needs three header lines before "
                               "its rows");
        }
        lastLine_ = lines.back().number;
        this->ParseData(text, shownPath);
        report_ = nullptr;
    }

    // The line a record's row stands on (its first row when the key repeats), 0 if none.
    int LineOf(int32_t key) const {
        auto it = lines_.find(key);
        return it == lines_.end() ? 0 : it->second;
    }
    // Line of the last non-empty line of the file.
    int lastLine() const { return lastLine_; }
    const std::string& shownPath() const { return shownPath_; }
    // Rows in file order, including those left out for a repeated key or a bad cell.
    int rowCount() const { return rowCount_; }

    static std::string ColumnName(int column) {
        for (const DataField& field : T::Fields())
            if (field.attr.offset <= column && column <= field.attr.offsetEnd) return field.name;
        return {};
    }

    void DoParse(const Cells& cells) override {
        ++rowCount_;
        const int line = this->currentLine_;
        const int columns = DataSet::parseLength();
        if (static_cast<int>(cells.size()) > columns)
            report_->Add(shownPath_, line,
                         "the row has " + std::to_string(cells.size()) + " cells, the table has " +
                             std::to_string(columns) + " columns (a cell cannot hold a comma)");
        auto record = std::make_unique<T>();
        try {
            record->ParseData(cells);
        } catch (const DataSet::CellError& e) {
            report_->Add(shownPath_, line, e.column, ColumnName(e.column), e.what());
            return;
        }
        const int32_t key = record->keyInt;
        if (const int first = LineOf(key)) {
            report_->Add(shownPath_, line, 0, ColumnName(0),
                         "key " + std::to_string(key) + " is already used on line " +
                             std::to_string(first) + "; the game keeps the first row");
            return;
        }
        lines_[key] = line;
        this->Add(key, std::move(record));
    }

  private:
    std::string shownPath_;
    Report* report_ = nullptr;
    std::map<int32_t, int> lines_;
    int lastLine_ = 0;
    int rowCount_ = 0;
};

}  // namespace LW
