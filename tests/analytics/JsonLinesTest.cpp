/*
 * Exercises the JSON-lines analytics sink through what it leaves on disk and in the log. Each test
 * builds its own sink, logs events and then inspects the result while the sink is still alive, so
 * the checks also depend on events reaching the file without a close. The fixture supplies the
 * game clock that stamps the events and captures the log lines that the failure checks search.
 */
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
    // One frame of 1/30 s plus the one second of Advance gives 1.0333 s, which is game time and
    // not wall-clock time, hence the tight tolerance.
    EXPECT_NEAR(a["time"].get<double>(), 1.0 + 1.0 / 30, 1e-6);
    // Parameters are an array of pairs because a JSON object would not keep their order: nlohmann
    // sorts object keys, which would put equipid_1 before level.
    EXPECT_EQ(a["params"], nlohmann::json::parse(R"([["level","20001"],["equipid_1","0"]])"));
    EXPECT_EQ(nlohmann::json::parse(second)["params"], nlohmann::json::array());
    std::filesystem::remove(path);
}

// A line cut in half makes parse throw and fails the test. A missing file gives an empty vector,
// so callers must check for that.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Many runs' worth of events: the file stays under its bound, the one before it holds the
// events just before, both of whole lines, and nothing else piles up in the folder.
TEST_F(JsonLines, TheFileRotatesAtItsBoundKeepingOnePreviousFile) {
    namespace fs = std::filesystem;
    const gdtest::TempDir dir("gd-analytics");
    const std::uintmax_t bound = 4096;
    gd::JsonLinesAnalytics sink((dir / "analytics.jsonl").string(), bound);
    const int events = 500;  // some 40 KB of lines
    for (int i = 0; i < events; ++i)
        sink.LogEvent("BAdImp", {{"n", std::to_string(i)}, {"slotId", "Banner"}});

    EXPECT_LE(fs::file_size(sink.path()), bound);
    EXPECT_LE(fs::file_size(sink.previousPath()), bound);
    // 200 bytes is more than one of these lines takes (about 80), so a file that rotated only when
    // the next line did not fit ends within that margin.
    EXPECT_GT(fs::file_size(sink.previousPath()), bound - 200) << "filled before it rotated";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    const auto previous = ReadLines(sink.previousPath());
    const auto current = ReadLines(sink.path());
    ASSERT_FALSE(previous.empty());
    ASSERT_FALSE(current.empty());
    std::vector<int> numbers;
    for (const auto* lines : {&previous, &current})
        for (const auto& l : *lines)
            numbers.push_back(std::stoi(l["params"][0][1].get<std::string>()));
    // Read in the order previous, current, the numbers must be the unbroken tail of the run: with
    // 90 lines in the two files they are 410 to 499. A gap would mean events lost at a rotation.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], events - static_cast<int>(numbers.size()) + static_cast<int>(i))
            << "line " << i << " of the two files";
    EXPECT_FALSE(Logged("cannot write analytics"));
}

// A write that cannot happen loses its event and says so once, not once per event.
TEST_F(JsonLines, AFailedWriteIsLoggedOnce) {
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/full", "No space left on device"},  // a full disk: only the flush fails
        {"/nonexistent/gearduel/analytics.jsonl", "No such file or directory"},
    };
    for (const auto& c : cases) {
        // Cleared for each path, so that the count of one below belongs to this case alone.
        log->Clear();
        gd::JsonLinesAnalytics sink(c.path);
        for (int i = 0; i < 3; ++i) sink.LogEvent("loadgame", {});
        int errors = 0;
        for (const auto& line : log->Lines())
            if (line.text.find("cannot write analytics to") != std::string::npos) {
                ++errors;
                EXPECT_NE(line.text.find(c.path), std::string::npos) << line.text;
                EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
            }
        EXPECT_EQ(errors, 1) << c.path;
    }
}

}  // namespace
}  // namespace gdtest
