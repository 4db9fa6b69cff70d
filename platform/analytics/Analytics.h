#pragma once
// The analytics service: an asynchronous prerequisite check that answers on the main thread,
// and events with (key, text) parameters. Desktop: JSON lines in the data folder; tests: a
// recorder.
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
class JsonLinesAnalytics : public IAnalyticsBackend {
  public:
    explicit JsonLinesAnalytics(std::string path);
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::mutex mutex_;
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
