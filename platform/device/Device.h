#pragma once
// What the game asks of the device: network reachability, the data folders, the language, and
// the app's package identifier and version.
#include <optional>
#include <string>

#include "platform/device/SystemLanguage.h"

namespace gd {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

class Device {
  public:
    // Desktop: a non-loopback interface that is up and has an address counts as a local network.
    static NetworkReachability internetReachability();
    // --offline: report no network at all.
    static void SetOffline(bool offline);
    static bool offline();

    // The per-app writable folder (created on first use) and the packaged read-only folder.
    static const std::string& persistentDataPath();
    static void persistentDataPath(std::string path);
    static std::string DefaultPersistentDataPath();
    // Called after a file of the data folder was written or removed. In the browser the folder
    // lives in memory over IndexedDB: this writes it through (asynchronously; a failure, such as
    // storage that is full or refused, is logged), so that a closed tab loses nothing. Nothing to
    // do on disk.
    static void PersistentDataChanged();

    // The device language: the override when one is set (`--language NAME`), else the locale of
    // LC_ALL, LC_MESSAGES or LANG (the first one set and not empty).
    static SystemLanguage systemLanguage();
    static void SetLanguageOverride(std::optional<SystemLanguage> language);

    // The settings "package_identifier" and "version".
    static std::string identifier();
    static std::string version();
};

}  // namespace gd
