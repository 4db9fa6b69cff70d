#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics/Analytics.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

class JsonLines : public EngineTest {};

TEST_F(JsonLines, EachEventIsOneLineWithGameTimeNameAndOrderedParameters) {
    const gdtest::TempDir dir("gd-analytics");
    const auto path = dir / "analytics.jsonl";
    gd::JsonLinesAnalytics sink(path.string());
    bool available = false;
    sink.CheckAndFixDependenciesAsync(
        [&](gd::DependencyStatus s) { available = s == gd::DependencyStatus::Available; });
    EXPECT_FALSE(available);  // answers on the main thread, in a frame
    Frames(1);
    EXPECT_TRUE(available);
    Advance(1);
    sink.LogEvent("StartLevel", {{"level", "20001"}, {"equipid_1", "0"}});
    sink.LogEvent("loadgame", {});
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    auto a = nlohmann::json::parse(first);
    EXPECT_EQ(a["name"], "StartLevel");
    EXPECT_NEAR(a["time"].get<double>(), 1.0 + 1.0 / 30, 1e-6);
    EXPECT_EQ(a["params"], nlohmann::json::parse(R"([["level","20001"],["equipid_1","0"]])"));
    EXPECT_EQ(nlohmann::json::parse(second)["params"], nlohmann::json::array());
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace gdtest
