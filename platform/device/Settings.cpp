/*
 * Holds one JSON document for the whole process and hands out typed values from it. It is filled
 * either by an explicit Load, which reports errors to its caller, or by the first read, which logs
 * them and goes on with an empty object. The typed getters go through one template that falls back
 * to the caller's default. One mutex guards the document, the loaded flag and the set of keys
 * already warned about.
 */
#include "platform/device/Settings.h"

#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/assets/ContentPaths.h"
#include "platform/engine/Debug.h"
#include "platform/serial/JsonParse.h"

namespace gd {
namespace {
struct State {
    std::mutex mutex;
    bool loaded = false;
    nlohmann::json doc = nlohmann::json::object();
    std::set<std::string> warned;
};

State& S() {
    static State s;
    return s;
}

// `out` may already hold a parsed value when this returns false, for example an array, so callers
// parse into a local and move it on only after success.
bool ParseObject(const std::string& text, const std::string& name, nlohmann::json& out,
                 std::string& error) {
    JsonParseError why;
    if (!ParseJson(text, out, why)) {
        error = why.kind == JsonParseError::Kind::Syntax
                    ? name + ": not valid JSON (" + why.Place() + ")"
                    : name + ": " + why.Text();
        return false;
    }
    if (!out.is_object()) {
        error = name + ": the settings must be a JSON object";
        return false;
    }
    return true;
}

// Caller holds the mutex.
void EnsureLoaded(State& s) {
    if (s.loaded) return;
    // Set before reading, so that a missing or broken file is tried once and not again at each
    // read.
    s.loaded = true;
    s.doc = nlohmann::json::object();
    auto text = ContentPaths::ReadText("settings.json");
    if (!text) return;
    nlohmann::json doc;
    std::string error;
    if (ParseObject(*text, "settings.json", doc, error))
        s.doc = std::move(doc);
    else
        Debug::LogError(error);
}

// A missing key and a null both give the fallback silently. The kind is checked before the
// conversion because the JSON library would turn 2.5 into the integer 2 and throw on a text.
template <class T, class Check>
T Get(std::string_view key, T fallback, Check isKind, const char* kindName) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.doc.find(key);
    if (it == s.doc.end() || it->is_null()) return fallback;
    if (!isKind(*it)) {
        // The insert succeeds only the first time a key is seen, which limits the warning to one
        // per key.
        if (s.warned.insert(std::string(key)).second)
            Debug::LogWarning("setting \"" + std::string(key) + "\" should be " + kindName +
                              "; using its default");
        return fallback;
    }
    return it->template get<T>();
}
}  // namespace

// Everything is built in a local document and stored only after both files have parsed, so a
// failure leaves the current settings untouched. A missing settings.json is no error, but a named
// override file must be readable.
bool Settings::Load(const std::string& overrideFile, std::string& error) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    nlohmann::json doc = nlohmann::json::object();
    if (auto text = ContentPaths::ReadText("settings.json")) {
        if (!ParseObject(*text, "settings.json", doc, error)) return false;
    }
    if (!overrideFile.empty()) {
        std::ifstream in(overrideFile, std::ios::binary);
        if (!in) {
            error = overrideFile + ": cannot read the settings file";
            return false;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        nlohmann::json patch;
        if (!ParseObject(ss.str(), overrideFile, patch, error)) return false;
        // Merging {"a": {"y": null}} over {"a": {"x": 1, "y": 2}} leaves {"a": {"x": 1}}.
        doc.merge_patch(patch);
    }
    s.doc = std::move(doc);
    s.loaded = true;
    // A mistyped key in the new document is worth a fresh warning.
    s.warned.clear();
    return true;
}

// Loads first, since a later load would otherwise replace the merged values. The patch must be an
// object: a merge patch of another kind replaces the whole document.
void Settings::Merge(const nlohmann::json& patch) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    s.doc.merge_patch(patch);
}

void Settings::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.doc = nlohmann::json::object();
    s.warned.clear();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    return Get<std::string>(
        key, std::string(fallback), [](const nlohmann::json& j) { return j.is_string(); },
        "a text");
}

// A number stored as floating point is not accepted, and neither is 9223372036854775808, one above
// the largest long long; both give the fallback with a warning.
long long Settings::GetInt(std::string_view key, long long fallback) {
    return Get<long long>(
        key, fallback,
        [](const nlohmann::json& j) {
            // A whole number beyond long long would come out wrapped round.
            return j.is_number_integer() &&
                   !(j.is_number_unsigned() &&
                     j.get<unsigned long long>() >
                         static_cast<unsigned long long>(std::numeric_limits<long long>::max()));
        },
        "a whole number");
}

// Whole numbers are accepted too and converted to double.
double Settings::GetNumber(std::string_view key, double fallback) {
    return Get<double>(
        key, fallback, [](const nlohmann::json& j) { return j.is_number(); }, "a number");
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    return Get<bool>(
        key, fallback, [](const nlohmann::json& j) { return j.is_boolean(); }, "true or false");
}

// The reference is to the shared document, so a later Load, Merge or Reset changes what the caller
// sees through it.
const nlohmann::json& Settings::Document() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.doc;
}

std::string Settings::PackageIdentifier() {
    return GetString("package_identifier", "com.lanternworks.gearduel");
}
std::string Settings::Version() {
    return GetString("version", GD_VERSION);
}

}  // namespace gd
