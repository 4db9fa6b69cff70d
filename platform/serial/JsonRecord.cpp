/*
 * Turns a flat list of named values, each a 32-bit integer or a list of them, into one JSON object
 * and back. Reading parses the whole text through ParseJson, refuses names the shape does not
 * have, then walks the shape to fetch and check its members, so the shape and not the text decides
 * the order of the result. The first failure ends the read with a message in `error` and no
 * partial result.
 */
#include "platform/serial/JsonRecord.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/serial/JsonParse.h"
#include "platform/serial/PrintableText.h"

namespace gd {
namespace {
// The library stores a parsed whole number without a minus sign as unsigned, so the two forms are
// checked apart: 18446744073709551615 fetched as int64_t would wrap to -1 and pass the range test.
// A number written 2.0 is a float and is refused.
bool ToInt32(const nlohmann::json& j, int32_t& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(v);
    return true;
}
}  // namespace

std::string JsonRecord::Write(const std::vector<RecordField>& members) {
    // ordered_json keeps insertion order where plain json sorts by name; starting from object()
    // makes an empty record print as {} and not null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const RecordField& m : members) {
        if (const auto* n = std::get_if<int32_t>(&m.value))
            j[m.name] = *n;
        else
            j[m.name] = std::get<std::vector<int32_t>>(m.value);
    }
    return j.dump();
}

std::optional<std::vector<RecordField>> JsonRecord::Read(std::string_view text,
                                                         const std::vector<RecordField>& shape,
                                                         std::string& error) {
    nlohmann::json j;
    JsonParseError why;
    if (!ParseJson(text, j, why)) {
        error = why.kind == JsonParseError::Kind::Syntax ? "not valid JSON at " + why.Place()
                                                         : why.Text();
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "expected a JSON object";
        return std::nullopt;
    }
    // Unknown names are looked for before missing ones, so a misspelt member is reported under the
    // spelling the text uses.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const RecordField& f : shape) known = known || f.name == key;
        if (!known) {
            error = "unknown member \"" + PrintableText(key) + "\"";
            return std::nullopt;
        }
    }
    std::vector<RecordField> out;
    for (const RecordField& f : shape) {
        auto it = j.find(f.name);
        if (it == j.end()) {
            error = "missing member \"" + f.name + "\"";
            return std::nullopt;
        }
        // The value in the shape just picks the kind; the number or list it holds is not used.
        if (std::holds_alternative<int32_t>(f.value)) {
            int32_t n = 0;
            if (!ToInt32(*it, n)) {
                error = "member \"" + f.name + "\" must be a whole number within 32 bits";
                return std::nullopt;
            }
            out.push_back({f.name, n});
        } else {
            if (!it->is_array()) {
                error = "member \"" + f.name + "\" must be a list of whole numbers";
                return std::nullopt;
            }
            std::vector<int32_t> list;
            for (size_t i = 0; i < it->size(); ++i) {
                int32_t n = 0;
                if (!ToInt32((*it)[i], n)) {
                    error = "member \"" + f.name + "\" item " + std::to_string(i) +
                            " must be a whole number within 32 bits";
                    return std::nullopt;
                }
                list.push_back(n);
            }
            out.push_back({f.name, std::move(list)});
        }
    }
    return out;
}

}  // namespace gd
