#pragma once
// The maker's configuration SDK over the Java bridge: this object stands for a Java listener
// ("com.wrenfield.sdk.a.cfg.api.ConfigListener") that the SDK calls with each document it
// delivers. Android only (the bridge must be there).
//
// The SDK calls the listener on its own threads; each delivery is brought to the main thread
// before `callback` runs, and one that arrives after this object is gone is dropped.
#include <functional>
#include <memory>
#include <string>

#include "platform/javabridge/JavaBridge.h"

namespace LW {

class Config {
  public:
    static constexpr const char* kListenerInterface = "com.wrenfield.sdk.a.cfg.api.ConfigListener";
    static constexpr const char* kSdkClass = "com.wrenfield.sdk.a.cfg.AppConfigSdk";
    // The engine's player class on Android, which keeps the running activity.
    static constexpr const char* kPlayerClass = "com.lanternworks.gearduel.GamePlayer";

    // Creates the listener proxy on the installed bridge.
    Config();
    ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Runs on the main thread with every delivered document.
    std::function<void(std::string)> callback;
    // The SDK object.
    gd::JavaObject config;

    void Init(const std::string& json, const std::string& debug, const std::string& vesion);
    // "updateConfig" with no arguments.
    void UpdateConfig();
    // "getConfigAsync" with this listener.
    void GetConfig();
    // From Java, through the listener.
    void onResp(const std::string& str);

    gd::JavaObject proxy() const { return proxy_; }

  private:
    void InitSdk(const std::string& json, const std::string& debug, const std::string& vesion);

    std::shared_ptr<gd::IJavaBridge> bridge_;
    gd::JavaObject proxy_;
    // Shared with the proxy's handler, which reaches this object only while it lives.
    std::shared_ptr<Config*> self_;
};

}  // namespace LW
