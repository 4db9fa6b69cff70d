/*
 * Maps JSON text to plain records and back while keeping the JSON library's types out of the
 * header. MapDocument parses the text, then runs the caller's mapping on a root reader, which
 * creates child readers for nested objects and lists. These readers point into the one parsed
 * document and share one State, so the first failure stops further reading at every depth and its
 * message becomes the result. Writing and reading by path are separate, each behind its own Impl.
 */
#include "platform/serial/JsonMap.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/serial/JsonParse.h"

namespace gd {

using nlohmann::json;

// One instance is shared by the root reader and all of its children, so a failure deep in the
// document is visible at the top.
struct JsonObjectReader::State {
    bool failed = false;
    std::string error;
};

namespace {
// The header passes nodes as void pointers; each must point to a plain json value, not an
// ordered_json one.
const json& NodeOf(const void* p) {
    return *static_cast<const json*>(p);
}

const char* KindName(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "true/false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number with a fraction or exponent";
        default:
            return "an unsupported value";
    }
}

// A JSON integer that fits a 32-bit member.
std::optional<int> AsInt(const json& v) {
    // The library counts unsigned values as integers too, so they are tested first and compared
    // unsigned. For example, 3000000000 is above 2147483647 and gives nullopt instead of wrapping.
    // A float such as 1.0 passes neither test and is refused as well.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}
}  // namespace

// The node is borrowed, so the document it belongs to must outlive the reader.
JsonObjectReader::JsonObjectReader(const void* node, std::string path, std::shared_ptr<State> state)
    : node_(node), path_(std::move(path)), state_(std::move(state)) {}

bool JsonObjectReader::failed() const {
    return state_->failed;
}

// Once a failure is recorded every key looks absent, so the remaining Field calls leave their
// members alone. The node must be an object; the callers that create readers check this first.
const void* JsonObjectReader::Find(std::string_view key) const {
    if (state_->failed) return nullptr;
    const json& obj = NodeOf(node_);
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The root has an empty path, so its keys stand alone; below it, path "ad" and key "banner" give
// "ad.banner".
std::string JsonObjectReader::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Only the first failure is kept, as later ones would hide the cause.
void JsonObjectReader::Fail(std::string_view key, std::string_view expected, const void* found) {
    if (state_->failed) return;
    state_->failed = true;
    state_->error =
        PathOf(key) + ": expected " + std::string(expected) + ", found " + KindName(NodeOf(found));
}

void JsonObjectReader::Field(std::string_view key, bool& out) {
    const void* p = Find(key);
    if (!p) return;
    const json& v = NodeOf(p);
    if (!v.is_boolean()) return Fail(key, "true or false", p);
    out = v.get<bool>();
}

void JsonObjectReader::Field(std::string_view key, int& out) {
    const void* p = Find(key);
    if (!p) return;
    const json& v = NodeOf(p);
    auto i = AsInt(v);
    if (!i) {
        // AsInt gives nullopt both for a wrong type and for an integer out of range; the second
        // gets its own message, since "expected an integer, found an integer" would tell the
        // reader nothing.
        if (v.is_number_integer() || v.is_number_unsigned()) {
            state_->failed = true;
            state_->error = PathOf(key) + ": integer " + v.dump() + " does not fit 32 bits";
            return;
        }
        return Fail(key, "an integer", p);
    }
    out = *i;
}

void JsonObjectReader::Field(std::string_view key, std::optional<std::string>& out) {
    const void* p = Find(key);
    if (!p) return;
    const json& v = NodeOf(p);
    if (v.is_null()) {
        out.reset();
        return;
    }
    if (!v.is_string()) return Fail(key, "a string", p);
    out = v.get<std::string>();
}

void JsonObjectReader::Field(std::string_view key, std::optional<std::vector<int>>& out) {
    const void* p = Find(key);
    if (!p) return;
    const json& v = NodeOf(p);
    if (v.is_null()) {
        out.reset();
        return;
    }
    if (!v.is_array()) return Fail(key, "an array of integers", p);
    // Filled separately, so a bad element leaves `out` as it was.
    std::vector<int> list;
    list.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto n = AsInt(v[i]);
        if (!n) {
            const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
            return Fail(at, "a 32-bit integer", &v[i]);
        }
        list.push_back(*n);
    }
    out = std::move(list);
}

// A value of the wrong type is recorded as a failure and reported as Absent, so the calling
// template leaves its member unchanged.
JsonObjectReader::Presence JsonObjectReader::MapObject(
    std::string_view key, const std::function<void(JsonObjectReader&)>& map) {
    const void* p = Find(key);
    if (!p) return Presence::Absent;
    const json& v = NodeOf(p);
    if (v.is_null()) return Presence::Null;
    if (!v.is_object()) {
        Fail(key, "an object", p);
        return Presence::Absent;
    }
    // The child shares state_, so a failure inside `map` reaches this reader. Present is returned
    // even then, which is why the templates also test failed().
    JsonObjectReader child(p, PathOf(key), state_);
    map(child);
    return Presence::Present;
}

JsonObjectReader::Presence JsonObjectReader::MapObjectList(
    std::string_view key, const std::function<void(std::size_t)>& size,
    const std::function<void(std::size_t, JsonObjectReader&)>& element) {
    const void* p = Find(key);
    if (!p) return Presence::Absent;
    const json& v = NodeOf(p);
    if (v.is_null()) return Presence::Null;
    if (!v.is_array()) {
        Fail(key, "an array of objects", p);
        return Presence::Absent;
    }
    // Must come before the elements: the template sizes its list here and then stores each record
    // by index.
    size(v.size());
    for (std::size_t i = 0; i < v.size() && !state_->failed; ++i) {
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        // The slot keeps the null pointer it got when the list was sized.
        if (v[i].is_null()) continue;
        if (!v[i].is_object()) {
            Fail(at, "an object", &v[i]);
            break;
        }
        // With path "ad" and key "network", element 1 is read under "ad.network[1]".
        JsonObjectReader child(&v[i], PathOf(at), state_);
        element(i, child);
    }
    return Presence::Present;
}

// `error` is written only on failure. The mapping may have filled some members before a later one
// failed.
bool JsonObjectReader::MapDocument(std::string_view text,
                                   const std::function<void(JsonObjectReader&)>& map,
                                   std::string* error) {
    json doc;
    JsonParseError why;
    if (!ParseJson(text, doc, why)) {
        if (error)
            *error = why.kind == JsonParseError::Kind::Syntax ? "not valid JSON at " + why.Place()
                                                              : why.Text();
        return false;
    }
    if (!doc.is_object()) {
        if (error)
            *error = std::string("expected an object at the top level, found ") + KindName(doc);
        return false;
    }
    auto state = std::make_shared<State>();
    // `doc` stays in place until the mapping returns, because the root and its children point into
    // it. They must not be kept beyond the callback.
    JsonObjectReader root(&doc, "", state);
    map(root);
    if (state->failed) {
        if (error) *error = state->error;
        return false;
    }
    return true;
}

struct JsonObjectWriter::Impl {
    // ordered_json keeps the order of insertion, where plain json would sort the keys. Starting
    // from object() makes an empty writer give "{}" instead of "null".
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
};

JsonObjectWriter::JsonObjectWriter() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
JsonObjectWriter::~JsonObjectWriter() = default;

// Adding a key again replaces its value and keeps its first position.
JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, int value) {
    impl_->object[std::string(key)] = value;
    return *this;
}
JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, bool value) {
    impl_->object[std::string(key)] = value;
    return *this;
}
JsonObjectWriter& JsonObjectWriter::Add(std::string_view key,
                                        const std::optional<std::string>& value) {
    if (value)
        impl_->object[std::string(key)] = *value;
    else
        impl_->object[std::string(key)] = nullptr;
    return *this;
}
// Without this overload a string literal would convert to bool and be written as true. A null
// pointer is written as null.
JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, const char* value) {
    return Add(key, value ? std::optional<std::string>(value) : std::nullopt);
}

std::string JsonObjectWriter::Dump() const {
    // Invalid UTF-8 in a member is replaced rather than thrown on: the writer never fails.
    return impl_->object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

struct JsonTree::Impl {
    json doc;
};

JsonTree::JsonTree(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Copies the whole document, so the two trees are independent. A tree that has been moved from has
// no Impl and must not be copied or read.
JsonTree::JsonTree(const JsonTree& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree::~JsonTree() = default;

std::optional<JsonTree> JsonTree::Parse(std::string_view text, JsonParseError* error) {
    json doc;
    JsonParseError why;
    if (!ParseJson(text, doc, why)) {
        if (error) *error = std::move(why);
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->doc = std::move(doc);
    return JsonTree(std::move(impl));
}

// An empty path gives the whole document. Arrays cannot be stepped into. The string "0" and the
// number 0 both give the text 0, and a JSON null gives "null", unlike a missing key.
std::optional<std::string> JsonTree::TextAt(const std::vector<std::string>& path) const {
    const json* node = &impl_->doc;
    for (const auto& key : path) {
        if (!node->is_object()) return std::nullopt;
        auto it = node->find(key);
        if (it == node->end()) return std::nullopt;
        node = &*it;
    }
    if (node->is_string()) return node->get<std::string>();
    return node->dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string StripByteOrderMarks(std::string_view text) {
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = text.find(kBom, pos);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos));
        // Continues after the three bytes of the mark: with one between "a" and "b", it is found
        // at 1 and the search resumes at 4.
        pos = at + kBom.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace gd
