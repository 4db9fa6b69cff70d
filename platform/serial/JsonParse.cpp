#include "platform/serial/JsonParse.h"

#include <utility>
#include <vector>

#include "platform/serial/PrintableText.h"

namespace gd {
namespace {

constexpr std::size_t kMaxToken = 40;

void LineAndColumn(std::string_view text, std::size_t byte, JsonParseError& error) {
    error.line = 1;
    error.column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else {
            ++error.column;
        }
    }
}

// Builds the document as the library's own parser would, keeping the path of the value being
// read and the depth, so that a refusal can say where it happened and a text nested too deep is
// given up at the first bracket over the bound.
template <class Json>
class BoundedBuilder final : public nlohmann::json_sax<Json> {
    using Base = nlohmann::json_sax<Json>;

  public:
    BoundedBuilder(std::string_view text, int maxNesting, JsonParseError& error)
        : text_(text), maxNesting_(maxNesting), error_(error) {}

    Json root;

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool v) override { return Put(Json(v)); }
    bool number_integer(typename Base::number_integer_t v) override { return Put(Json(v)); }
    bool number_unsigned(typename Base::number_unsigned_t v) override { return Put(Json(v)); }
    bool number_float(typename Base::number_float_t v, const typename Base::string_t&) override {
        return Put(Json(v));
    }
    bool string(typename Base::string_t& v) override { return Put(Json(std::move(v))); }
    bool binary(typename Base::binary_t& v) override { return Put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return OpenContainer(Json::object()); }
    bool start_array(std::size_t) override { return OpenContainer(Json::array()); }
    bool key(typename Base::string_t& k) override {
        open_.back().key = k;
        open_.back().haveKey = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) override {
        error_.field = PendingPath();
        // 406: a number the lexer read but no double holds. Every other refusal is a syntax one.
        if (ex.id == 406) {
            error_.kind = JsonParseError::Kind::OutOfRange;
            const std::size_t start =
                position >= lastToken.size() ? position - lastToken.size() : 0;
            LineAndColumn(text_, start, error_);
            error_.token =
                lastToken.size() > kMaxToken ? lastToken.substr(0, kMaxToken) + "..." : lastToken;
        } else {
            error_.kind = JsonParseError::Kind::Syntax;
            // The position is one past the offending character.
            LineAndColumn(text_, position > 0 ? position - 1 : 0, error_);
        }
        return false;
    }

  private:
    struct Frame {
        Json* node;
        std::string key;
        bool haveKey = false;
    };

    // Places a value where the parser stands; returns it.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& top = open_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(v));
            return &top.node->back();
        }
        Json& slot = (*top.node)[top.key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool OpenContainer(Json&& container) {
        if (static_cast<int>(open_.size()) >= maxNesting_) {
            error_.kind = JsonParseError::Kind::TooDeep;
            error_.bound = maxNesting_;
            error_.field = PendingPath();
            return false;
        }
        Json* node = Place(std::move(container));
        open_.push_back({node, {}, false});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    // The path of the value the parser is about to read (or is reading).
    std::string PendingPath() const {
        std::string path;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Frame& o = open_[i];
            const bool innermost = i + 1 == open_.size();
            if (o.node->is_array()) {
                // An enclosing list holds the open child as its last element; the innermost
                // one is about to take its next.
                const std::size_t at =
                    innermost || o.node->empty() ? o.node->size() : o.node->size() - 1;
                path += "[" + std::to_string(at) + "]";
            } else if (o.haveKey) {
                if (!path.empty()) path += ".";
                path += o.key;
            }
        }
        return path;
    }

    std::string_view text_;
    int maxNesting_;
    JsonParseError& error_;
    std::vector<Frame> open_;
};

template <class Json>
bool Parse(std::string_view text, Json& out, JsonParseError& error, int maxNesting) {
    error = JsonParseError{};
    BoundedBuilder<Json> builder(text, maxNesting, error);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return false;
    out = std::move(builder.root);
    return true;
}

}  // namespace

std::string JsonParseError::Place() const {
    if (line > 0) return "line " + std::to_string(line) + ", column " + std::to_string(column);
    return field;
}

std::string JsonParseError::Text() const {
    std::string text;
    switch (kind) {
        case Kind::Syntax:
            text = Place() + ": not valid JSON";
            break;
        case Kind::OutOfRange:
            text = (field.empty() ? Place() : field + " (" + Place() + ")") + ": the number " +
                   token + " is out of range";
            break;
        case Kind::TooDeep:
            text = (field.empty() ? std::string() : field + ": ") +
                   "lists and objects nest deeper than " + std::to_string(bound) + " levels";
            break;
    }
    return PrintableText(text);
}

bool ParseJson(std::string_view text, nlohmann::json& out, JsonParseError& error, int maxNesting) {
    return Parse(text, out, error, maxNesting);
}

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, JsonParseError& error,
               int maxNesting) {
    return Parse(text, out, error, maxNesting);
}

}  // namespace gd
