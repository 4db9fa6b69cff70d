#pragma once
// What the game asks of the device: network reachability and the data folders.
#include <string>

namespace gd {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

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
};

}  // namespace gd
