#pragma once
// The analytics service: an asynchronous prerequisite check that answers on the main thread,
// and events with (key, text) parameters. Desktop: JSON lines in the data folder; tests: a
// recorder.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace gd {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther
};
const char* ToString(DependencyStatus status);

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsBackend {
  public:
    virtual ~IAnalyticsBackend() = default;
    // `answer` runs on the main thread in a later frame.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

class Analytics {
  public:
    static void SetBackend(std::shared_ptr<IAnalyticsBackend> backend);
    // The backend in use; the desktop one (analytics.jsonl in the data folder) by default.
    static IAnalyticsBackend& Backend();
    // The service's short name in debug lines.
    static constexpr const char* kShortName = "Analytics";
};

// One JSON object a line: {"time": game seconds, "name": event, "params": [[key, value], ...]}.
// The file is kept below `rotateBytes`: a line that would take it past is written to a new
// file, the full one becoming `path` + ".1" (replacing the one before), so the events of the
// last runs stay and the folder holds at most twice the bound. A write that fails (a read-only
// folder, a full disk) loses that event and is logged once.
class JsonLinesAnalytics : public IAnalyticsBackend {
  public:
    static constexpr std::uintmax_t kRotateBytes = 1u << 20;

    explicit JsonLinesAnalytics(std::string path, std::uintmax_t rotateBytes = kRotateBytes);
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    const std::string& path() const { return path_; }
    std::string previousPath() const { return path_ + ".1"; }

  private:
    void Append(const std::string& text);
    void Failed(const std::string& what);

    std::string path_;
    std::uintmax_t rotateBytes_;
    std::mutex mutex_;
    bool reported_ = false;
};

class RecordingAnalytics : public IAnalyticsBackend {
  public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    DependencyStatus status = DependencyStatus::Available;
    bool answer = true;  // false: the check never answers
    std::vector<Event> events;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answerFn) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<std::string> Names() const;
};

}  // namespace gd
