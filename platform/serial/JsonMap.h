#pragma once
// Strict mapping between JSON text and plain records, for game code that may not see the JSON
// library itself.
//
// Reading: a record describes its members to a JsonObjectReader, one Field call per member. A key
// is matched exactly (case included); keys the record does not ask for are skipped with their
// whole value; an absent key leaves the member as it is (records start at their zero values);
// JSON null leaves a string, list or record member absent. A value of the wrong JSON type, an
// integer outside 32 bits or text that is not JSON fails the whole mapping, and the error names
// the member's path ("ad.banner.network[1].w: expected an integer, found a string").
//
// Writing: JsonObjectWriter writes a compact object with the members in the order they were
// added, no white space.
//
// JsonTree reads generic documents by key path, for answers whose shape is checked by hand.
//
// Both read through ParseJson: a number out of range (1e999) or lists and objects nested deeper
// than kMaxJsonNesting refuse the text, the error naming the member.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/JsonParseError.h"

namespace gd {

class JsonObjectReader {
  public:
    void Field(std::string_view key, bool& out);
    void Field(std::string_view key, int& out);
    void Field(std::string_view key, std::optional<std::string>& out);
    void Field(std::string_view key, std::optional<std::vector<int>>& out);

    // A nested record: `map(reader, record)` describes its members.
    template <class T, class Map>
    void Field(std::string_view key, std::shared_ptr<T>& out, Map map) {
        std::shared_ptr<T> record;
        const Presence p = MapObject(key, [&](JsonObjectReader& r) {
            record = std::make_shared<T>();
            map(r, *record);
        });
        if (p == Presence::Present && !failed()) out = std::move(record);
        if (p == Presence::Null) out = nullptr;
    }

    // A list of records; a null element stays an absent (null) entry.
    template <class T, class Map>
    void Field(std::string_view key, std::optional<std::vector<std::shared_ptr<T>>>& out, Map map) {
        std::vector<std::shared_ptr<T>> list;
        const Presence p = MapObjectList(
            key, [&](std::size_t count) { list.resize(count); },
            [&](std::size_t i, JsonObjectReader& r) {
                auto record = std::make_shared<T>();
                map(r, *record);
                list[i] = std::move(record);
            });
        if (p == Presence::Present && !failed()) out = std::move(list);
        if (p == Presence::Null) out.reset();
    }

    bool failed() const;

    // Maps `text` (whose top level must be a JSON object) through `map`. Returns false and sets
    // `error` when the text or a value does not fit; the caller then discards what it built.
    static bool MapDocument(std::string_view text,
                            const std::function<void(JsonObjectReader&)>& map,
                            std::string* error = nullptr);

    struct State;
    JsonObjectReader(const void* node, std::string path, std::shared_ptr<State> state);

  private:
    enum class Presence { Absent, Null, Present };
    Presence MapObject(std::string_view key, const std::function<void(JsonObjectReader&)>& map);
    Presence MapObjectList(std::string_view key, const std::function<void(std::size_t)>& size,
                           const std::function<void(std::size_t, JsonObjectReader&)>& element);
    const void* Find(std::string_view key) const;
    void Fail(std::string_view key, std::string_view expected, const void* found);
    std::string PathOf(std::string_view key) const;

    const void* node_;  // the nlohmann::json object being read; owned by MapDocument
    std::string path_;
    std::shared_ptr<State> state_;
};

class JsonObjectWriter {
  public:
    JsonObjectWriter();
    ~JsonObjectWriter();
    JsonObjectWriter(const JsonObjectWriter&) = delete;
    JsonObjectWriter& operator=(const JsonObjectWriter&) = delete;

    JsonObjectWriter& Add(std::string_view key, int value);
    JsonObjectWriter& Add(std::string_view key, bool value);
    // An absent string is written as null.
    JsonObjectWriter& Add(std::string_view key, const std::optional<std::string>& value);
    JsonObjectWriter& Add(std::string_view key, const char* value);
    std::string Dump() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A parsed JSON document read by key path.
class JsonTree {
  public:
    // nullopt, with `error` saying why, when the text is not JSON or is refused (ParseJson).
    static std::optional<JsonTree> Parse(std::string_view text, JsonParseError* error = nullptr);

    // The value at the path of object keys, turned to text: a string as it stands, any other
    // value as compact JSON (a number 0 gives "0"). nullopt when a key is missing or a step is
    // not an object.
    std::optional<std::string> TextAt(const std::vector<std::string>& path) const;

    JsonTree(const JsonTree&);
    JsonTree(JsonTree&&) noexcept;
    ~JsonTree();

  private:
    struct Impl;
    explicit JsonTree(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Removes every U+FEFF (byte-order mark) from UTF-8 text, wherever it stands.
std::string StripByteOrderMarks(std::string_view text);

}  // namespace gd
