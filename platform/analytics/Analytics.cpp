#include "platform/analytics/Analytics.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/device/Device.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"

namespace gd {
namespace {
std::shared_ptr<IAnalyticsBackend>& Current() {
    static std::shared_ptr<IAnalyticsBackend> backend;
    return backend;
}
}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void Analytics::SetBackend(std::shared_ptr<IAnalyticsBackend> backend) {
    Current() = std::move(backend);
}

IAnalyticsBackend& Analytics::Backend() {
    auto& b = Current();
    if (!b)
        b = std::make_shared<JsonLinesAnalytics>(Device::persistentDataPath() + "/analytics.jsonl");
    return *b;
}

JsonLinesAnalytics::JsonLinesAnalytics(std::string path) : path_(std::move(path)) {}

void JsonLinesAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> answer) {
    MainThread::Post([answer] { answer(DependencyStatus::Available); });
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::json line;
    line["time"] = Engine::HasCurrent() ? Engine::Current().time() : 0.0;
    line["name"] = name;
    line["params"] = nlohmann::json::array();
    for (auto& [k, v] : parameters) line["params"].push_back({k, v});
    const std::string text = line.dump() + "\n";
    std::lock_guard lock(mutex_);
    std::FILE* f = std::fopen(path_.c_str(), "a");
    if (!f) {
        static bool reported = false;
        if (!reported) Debug::LogError("cannot write analytics to " + path_);
        reported = true;
        return;
    }
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

void RecordingAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> answerFn) {
    if (!answer) return;
    const DependencyStatus s = status;
    MainThread::Post([answerFn, s] { answerFn(s); });
}

std::vector<std::string> RecordingAnalytics::Names() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.name);
    return out;
}

}  // namespace gd
