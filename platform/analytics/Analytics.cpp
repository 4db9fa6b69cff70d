/*
 * Sends analytics events to a replaceable backend: by default one that appends JSON lines to a
 * file, or a recorder that keeps them in memory. The file backend builds each line first, then
 * holds its mutex while it rotates, writes and reports a failure. The file is opened and closed
 * for every event. Dependency answers are posted to the main thread, not called directly.
 */
#include "platform/analytics/Analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The default is built on first use, so the data path is not asked for when a backend was set
// earlier. Setting null brings the default back on the next call.
IAnalyticsBackend& Analytics::Backend() {
    auto& b = Current();
    if (!b)
        b = std::make_shared<JsonLinesAnalytics>(Device::persistentDataPath() + "/analytics.jsonl");
    return *b;
}

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, std::uintmax_t rotateBytes)
    : path_(std::move(path)), rotateBytes_(rotateBytes) {}

void JsonLinesAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> answer) {
    MainThread::Post([answer] { answer(DependencyStatus::Available); });
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::json line;
    line["time"] = Engine::HasCurrent() ? Engine::Current().time() : 0.0;
    line["name"] = name;
    // Made an array up front so that an event without parameters writes [] and not null. Each pair
    // becomes its own small array, which keeps the order and any repeated keys.
    line["params"] = nlohmann::json::array();
    for (auto& [k, v] : parameters) line["params"].push_back({k, v});
    const std::string text = line.dump() + "\n";
    std::lock_guard lock(mutex_);
    Append(text);
}

// The caller holds mutex_, which also guards reported_ in Failed.
void JsonLinesAnalytics::Append(const std::string& text) {
    std::FILE* f = std::fopen(path_.c_str(), "a");
    if (!f) return Failed(std::strerror(errno));
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    // With the bound at 1048576 and 1048500 bytes in the file, a 76-byte line still fits exactly,
    // while a 77-byte one rotates first. An empty file is not rotated, so a line longer than the
    // bound is written whole.
    if (size > 0 && static_cast<std::uintmax_t>(size) + text.size() > rotateBytes_) {
        std::fclose(f);
        if (std::rename(path_.c_str(), previousPath().c_str()) != 0)
            return Failed(std::string("cannot keep the full file as ") + previousPath() + ": " +
                          std::strerror(errno));
        f = std::fopen(path_.c_str(), "a");
        if (!f) return Failed(std::strerror(errno));
    }
    // A full disk shows only when the buffer goes out, at the flush or the close.
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // Saved before fclose, which may change errno. The file is closed even after a failed write,
    // and a close error counts only if the write had succeeded.
    int error = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) Failed(std::strerror(error != 0 ? error : EIO));
}

void JsonLinesAnalytics::Failed(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    Debug::LogError("cannot write analytics to " + path_ + ": " + what +
                    " (events are lost until it can be written again)");
}

void RecordingAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> answerFn) {
    if (!answer) return;
    // Copied now, so changing status before the posted answer runs does not alter it.
    const DependencyStatus s = status;
    MainThread::Post([answerFn, s] { answerFn(s); });
}

std::vector<std::string> RecordingAnalytics::Names() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.name);
    return out;
}

}  // namespace gd
