/*
 * Relays configuration text from a Java SDK to a C++ callback. The constructor builds a listener
 * proxy, GetConfig hands it to the SDK, and an answer is posted to the main thread, where onResp
 * runs the callback. Without a bridge, requests do nothing.
 */
#include "services/Config.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"

namespace LW {

Config::Config() : bridge_(gd::JavaBridge::Current()), self_(std::make_shared<Config*>(this)) {
    if (!bridge_) {
        gd::Debug::LogError("Config: no Java bridge on this platform");
        return;
    }
    std::weak_ptr<Config*> weak = self_;
    proxy_ = bridge_->CreateProxy(kListenerInterface, [weak](const std::string& method,
                                                             const std::vector<std::string>& args) {
        if (method != "onResp" || args.size() != 1) return;
        // args[0] is copied into the post, which can run after the handler has returned and its
        // arguments are gone.
        gd::MainThread::Post([weak, str = args[0]] {
            if (auto self = weak.lock(); self && *self) (*self)->onResp(str);
        });
    });
}

// Nulls the shared pointer first, so a post already queued finds nothing to call.
Config::~Config() {
    *self_ = nullptr;
    if (bridge_ && proxy_) bridge_->ReleaseProxy(proxy_);
}

void Config::Init(const std::string& json, const std::string& debug, const std::string& vesion) {
    InitSdk(json, debug, vesion);
}

void Config::InitSdk(const std::string& json, const std::string& debug, const std::string& vesion) {
    gd::Debug::LogError("Debug:" + debug);
    if (!bridge_) return;
    gd::JavaObject activity = bridge_->GetStaticObjectField(kPlayerClass, "currentActivity");
    config = bridge_->NewObject(kSdkClass, {});
    bridge_->CallStatic(kSdkClass, "init", {activity, vesion, json, debug});
}

void Config::UpdateConfig() {
    if (bridge_) bridge_->CallStatic(kSdkClass, "updateConfig", {});
}

void Config::GetConfig() {
    if (bridge_) bridge_->CallStatic(kSdkClass, "getConfigAsync", {proxy_});
}

void Config::onResp(const std::string& str) {
    if (callback) callback(str);
}

}  // namespace LW
