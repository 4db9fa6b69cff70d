#pragma once
// The program's settings: content/settings.json (found through ContentPaths), with the file
// given by `--settings FILE` merged over it (JSON merge patch: objects merge key by key, a null
// removes a key). Getters take the key's default, so a missing or mistyped key never stops the
// game; a mistyped one is logged once.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace gd {

class Settings {
  public:
    // Loads the settings; `overrideFile` may be empty. False with `error` naming the file when a
    // file is unreadable or not a JSON object (the settings then stay as they were).
    static bool Load(const std::string& overrideFile, std::string& error);
    // Merges a JSON object over the loaded settings (tests and tools).
    static void Merge(const nlohmann::json& patch);
    // Forgets what was loaded; the next read loads content/settings.json again.
    static void Reset();

    static std::string GetString(std::string_view key, std::string_view fallback);
    static long long GetInt(std::string_view key, long long fallback);
    static double GetNumber(std::string_view key, double fallback);
    static bool GetBool(std::string_view key, bool fallback);
    // The whole document (an object), for settings with structure of their own.
    static const nlohmann::json& Document();

    // The keys of this layer, with their defaults.
    static std::string PackageIdentifier();  // "package_identifier": "com.lanternworks.gearduel"
    static std::string Version();            // "version": the project's version
};

}  // namespace gd
