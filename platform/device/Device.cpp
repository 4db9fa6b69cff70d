/*
 * Answers the game's questions about the device from the operating system, the environment or, in
 * a browser build, the page. Offline mode and the language override are process-wide values that
 * win over what the system reports. The data path is also shared: it is worked out on first use
 * unless it was set before, and setting it creates the folder. The package identifier and version
 * come from Settings.
 */
#include "platform/device/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/device/Settings.h"

namespace gd {
namespace {
std::atomic<bool> offlineFlag{false};
std::string dataPath;
std::mutex languageMutex;
std::optional<SystemLanguage> languageOverride;
}  // namespace

NetworkReachability Device::internetReachability() {
    if (offlineFlag.load()) return NetworkReachability::NotReachable;
#ifdef __EMSCRIPTEN__
    // The browser knows whether it is connected; it does not say how.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; })
               ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
#endif
    // Only interface flags are looked at and nothing is sent, so a connected interface counts even
    // when no server can be reached. The carrier value is not reported here.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool lan = false;
    for (ifaddrs* a = list; a && !lan; a = a->ifa_next) {
        // An interface without an address has a null pointer here.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) lan = true;
    }
    // The loop moves its own pointer and leaves `list` at the head, so the whole list is freed
    // even after an early stop.
    freeifaddrs(list);
    return lan ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}

void Device::SetOffline(bool offline) {
    offlineFlag.store(offline);
}
bool Device::offline() {
    return offlineFlag.load();
}

std::string Device::DefaultPersistentDataPath() {
#ifdef __EMSCRIPTEN__
    return "/data";  // mounted over IndexedDB by the page (web/pre.js) before the game starts
#endif
    // A variable that is set but empty counts as not set. With no XDG_DATA_HOME and HOME=/home/ann
    // the result is /home/ann/.local/share/gearduel; with neither, it is a folder relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/gearduel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/gearduel";
    return "gearduel-data";
}

const std::string& Device::persistentDataPath() {
    // An empty path means "not chosen yet", so setting an empty one brings the default back on the
    // next read. The reference is to the shared string and shows later changes.
    if (dataPath.empty()) persistentDataPath(DefaultPersistentDataPath());
    return dataPath;
}

void Device::persistentDataPath(std::string path) {
    dataPath = std::move(path);
    std::error_code ec;
    // A folder made here is the user's alone; one that already exists is left as it is.
    if (std::filesystem::create_directories(dataPath, ec))
        std::filesystem::permissions(dataPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
}

void Device::PersistentDataChanged() {
#ifdef __EMSCRIPTEN__
    // web/pre.js: one write-through at a time, another one after it when more changed meanwhile.
    EM_ASM({
        if (Module.gdFlushData) Module.gdFlushData();
    });
#endif
}

SystemLanguage Device::systemLanguage() {
    {
        std::lock_guard lock(languageMutex);
        if (languageOverride) return *languageOverride;
    }
    // The first variable that is not empty decides, even when its locale is not recognised:
    // LC_ALL=C gives Unknown although LANG may be de_DE.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return SystemLanguageFromLocale(value);
    return SystemLanguage::Unknown;
}

void Device::SetLanguageOverride(std::optional<SystemLanguage> language) {
    std::lock_guard lock(languageMutex);
    languageOverride = language;
}

std::string Device::identifier() {
    return Settings::PackageIdentifier();
}
std::string Device::version() {
    return Settings::Version();
}

}  // namespace gd
