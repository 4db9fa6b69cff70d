#pragma once
// An integer-keyed table of records that keeps the order in which records were added: the
// equipment board lays its cells out in the order the table's rows appear.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace LW {

template <class T>
class DataDict {
  public:
    using Cells = std::vector<std::string>;

    DataDict() = default;
    virtual ~DataDict() = default;
    DataDict(const DataDict&) = delete;
    DataDict& operator=(const DataDict&) = delete;
    DataDict(DataDict&&) noexcept = default;
    DataDict& operator=(DataDict&&) noexcept = default;

    // Turns one row's cells into a record and stores it.
    virtual void DoParse(const Cells& _itemList) = 0;
    virtual int32_t GetParseLength() = 0;
    virtual void Init() {}
    virtual void DeInit() {}

    // Replaces the contents with the rows of a whole table text: lines split on LF and CR with
    // empty lines dropped, three header lines skipped, each later line split on every comma.
    // `tableName` only names the table in messages about malformed rows.
    int32_t ParseData(std::string_view txt, std::string_view tableName = {});

    // --- the dictionary ---
    int Count() const { return static_cast<int>(items_.size()); }
    bool ContainsKey(int32_t key) const { return index_.count(key) != 0; }
    T* Find(int32_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    bool TryGetValue(int32_t key, T*& out) const {
        out = Find(key);
        return out != nullptr;
    }
    // Throws std::out_of_range for a missing key (a content error the caller did not expect).
    T& operator[](int32_t key) const {
        if (T* t = Find(key)) return *t;
        throw std::out_of_range(tableName_ + ": no record with key " + std::to_string(key));
    }
    // Adds unless the key is taken; returns whether it was added.
    bool Add(int32_t key, std::unique_ptr<T> record) {
        if (ContainsKey(key)) return false;
        index_.emplace(key, record.get());
        keys_.push_back(key);
        items_.push_back(std::move(record));
        return true;
    }
    void Clear() {
        items_.clear();
        keys_.clear();
        index_.clear();
    }
    const std::vector<int32_t>& Keys() const { return keys_; }

    // Iterates records (T&) in insertion order.
    class iterator {
      public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit iterator(Inner it) : it_(it) {}
        T& operator*() const { return **it_; }
        T* operator->() const { return it_->get(); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const iterator& o) const { return it_ == o.it_; }

      private:
        Inner it_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

    const std::string& tableName() const { return tableName_; }

  protected:
    // Where the row being parsed comes from (1-based line of the text), for messages.
    int currentLine_ = 0;
    std::string tableName_;

  private:
    std::vector<std::unique_ptr<T>> items_;
    std::vector<int32_t> keys_;
    std::unordered_map<int32_t, T*> index_;
};

template <class T>
int32_t DataDict<T>::ParseData(std::string_view txt, std::string_view tableName) {
    tableName_ = std::string(tableName);
    Clear();
    Init();
    int nonEmpty = 0;
    int line = 1;
    size_t start = 0;
    while (start <= txt.size()) {
        size_t end = txt.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = txt.size();
        std::string_view text = txt.substr(start, end - start);
        if (!text.empty() && ++nonEmpty > 3) {
            Cells cells;
            size_t c = 0;
            while (true) {
                size_t comma = text.find(',', c);
                cells.emplace_back(text.substr(
                    c, comma == std::string_view::npos ? std::string_view::npos : comma - c));
                if (comma == std::string_view::npos) break;
                c = comma + 1;
            }
            currentLine_ = line;
            DoParse(cells);
        }
        if (end >= txt.size()) break;
        // A CR LF pair ends one line; a lone CR or LF ends one too.
        if (txt[end] == '\r' && end + 1 < txt.size() && txt[end + 1] == '\n') ++end;
        ++line;
        start = end + 1;
    }
    currentLine_ = 0;
    DeInit();
    return 0;
}

}  // namespace LW
