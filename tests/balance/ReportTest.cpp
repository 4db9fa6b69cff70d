// What a balance run reports: the targets a level misses, the CSV and the chart; and the tool's
// own options and outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"
#include "support/Tools.h"
#include "tools/balance/BalanceReport.h"

namespace fs = std::filesystem;

namespace {

// Feeds hand-made level results to the report functions and compares the text that comes back,
// then runs the built program and checks its exit code, its output and the files it leaves. The
// first two tests build their input with this helper. It gives each level 100 battles, so the win
// count reads directly as a percentage, and sets the mean, shortest and longest time to the same
// value. The last test needs the program to have been built already.
balance::LevelResult Level(int ordinal, int wins, double seconds) {
    balance::LevelResult l;
    l.levelNumber = 20000 + ordinal;
    l.battles = 100;
    l.wins = wins;
    l.meanSeconds = l.minSeconds = l.maxSeconds = seconds;
    return l;
}

TEST(ReportTest, EachMissedTargetIsNamed) {
    struct Case {
        const char* what;
        std::vector<balance::LevelResult> levels;
        std::vector<std::string> misses;  // fragments, in order
    };
    // The rows sit on and just beyond the limits. 90 wins at level 2 is no miss, 89 at level 1 is.
    // From level 28 to 29 the rate falls from 60 to 40, exactly 20 points, and nothing is
    // reported, while 90 to 69 is 21 points and is.
    const Case cases[] = {
        {"all met", {Level(1, 95, 20), Level(2, 90, 20)}, {}},
        {"easy level lost too often", {Level(1, 89, 20)}, {"level 1: won 89.0 %, below 90.0 %"}},
        {"hard level too easy and too hard",
         {Level(27, 76, 30), Level(28, 60, 30), Level(29, 40, 30), Level(30, 39, 30)},
         {"level 27: won 76.0 %, outside", "level 30: won 39.0 %, outside"}},
        {"a step of more than 20 points",
         {Level(10, 90, 30), Level(11, 69, 30), Level(12, 89, 30)},
         {"level 11: won 69.0 % against 90.0 %"}},
        {"too short and too long",
         {Level(6, 95, 14.9), Level(7, 95, 60.1)},
         {"level 6: battles last 14.9 s", "level 7: battles last 60.1 s"}},
    };
    for (const Case& c : cases) {
        const auto misses = balance::Misses(c.levels);
        // Stops the test on a wrong count, because the loop below indexes both lists with the same
        // i and would read past the shorter one.
        ASSERT_EQ(misses.size(), c.misses.size()) << c.what;
        for (size_t i = 0; i < misses.size(); ++i)
            EXPECT_NE(misses[i].find(c.misses[i]), std::string::npos)
                << c.what << ": " << misses[i];
    }
}

TEST(ReportTest, CsvHasARowPerLevelAndTheChartALinePerMeasure) {
    auto a = Level(1, 100, 15.5), b = Level(2, 75, 40.25);
    // Given leg first but expected head first in the row, so the text may not depend on the order
    // of assignment.
    a.gear.pieces = {{"leg", 4}, {"head", 1}};
    const std::string csv = balance::Csv({a, b});
    std::istringstream lines(csv);
    std::string header, row1, row2, extra;
    std::getline(lines, header);
    std::getline(lines, row1);
    std::getline(lines, row2);
    // A fourth read has to fail: one header and two rows, with no blank or extra line after them.
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_TRUE(header.starts_with("level,level_id,battles,wins,win_rate,")) << header;
    EXPECT_TRUE(row1.starts_with("1,20001,100,100,1.0000,0,15.50,")) << row1;
    EXPECT_TRUE(row1.ends_with(",head:1 leg:4")) << "parts in a fixed order: " << row1;
    EXPECT_TRUE(row2.starts_with("2,20002,100,75,0.7500,0,40.25,")) << row2;

    const std::string svg = balance::Svg({a, b});
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << svg.substr(0, 80);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    size_t polylines = 0;
    // Each search starts one character past the last hit; starting at the hit itself would find
    // the same tag for ever.
    for (size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, 2u);
}

// The real program, built next to the tests.
fs::path ToolPath() {
    // With a content folder /b/content this gives /b/bin/gearduel-balance. The definition must not
    // end in a slash, since parent_path would then strip only the slash.
    return fs::path(GD_GENERATED_CONTENT_DIR).parent_path() / "bin" / "gearduel-balance";
}

TEST(ReportTest, TheToolWritesItsReportAndRefusesBadOptions) {
    const gdtest::TempDir out("gd-balance");
    const gdtest::ToolResult run =
        gdtest::RunTool({ToolPath(),
                         {"--battles", "1", "--seed", "5", "--duel-hit", "0.5", "--no-advert-gear",
                          "--out", out.str()}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("1 battles per level, seed 5, duel hit 0.50, without advert gear"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("battles/s"), std::string::npos) << run.output;
    std::ifstream csv(out / "balance.csv");
    std::string line;
    // Starts at -1 to leave out the header: 41 lines count as 40 rows. A file that cannot be
    // opened leaves -1 and fails the check.
    int rows = -1;
    while (std::getline(csv, line)) ++rows;
    EXPECT_EQ(rows, 40) << "one row per level";
    EXPECT_TRUE(fs::exists(out / "balance.svg"));

    struct Bad {
        std::vector<std::string> arguments;
        const char* message;
    };
    // A count of 0 and a missing count share one message, so an option at the end of the command
    // line has to be handled without reading past it.
    for (const Bad& b : {Bad{{"--duel-hit", "1.5"}, "--duel-hit needs a chance from 0 to 1"},
                         Bad{{"--battles", "0"}, "--battles needs a count"},
                         Bad{{"--battles"}, "--battles needs a count"},
                         Bad{{"--content", "/nonexistent-gd"}, "not a folder"},
                         Bad{{"--frobnicate"}, "unknown option --frobnicate"}}) {
        const gdtest::ToolResult bad = gdtest::RunTool({ToolPath(), b.arguments});
        EXPECT_EQ(bad.exitCode, 2) << b.arguments.front();
        EXPECT_NE(bad.output.find(b.message), std::string::npos)
            << b.arguments.front() << ": " << bad.output;
    }
}

}  // namespace
