#pragma once
// Where the framework and the game send their analytics events. The services hub answers it
// (it logs each event and hands it to the analytics backend once the check said available);
// GameEntity::Analytics() gives it to code that need not know the services.
#include <string>
#include <utility>
#include <vector>

namespace LW {

class IAnalytics {
  public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~IAnalytics() = default;
    virtual void AnalyticsLogEvent(const std::string& name, const Parameters& parameters) = 0;
    void AnalyticsLogEvent(const std::string& name) { AnalyticsLogEvent(name, {}); }
};

}  // namespace LW
