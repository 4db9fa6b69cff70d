// gearduel --autoplay: the bot plays whole battles of the real game through the pointer, reports
// each one and a summary, leaves the save advanced by the game's rules, repeats itself exactly
// with the same seed, and gives up with a non-zero exit when the game stops moving.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "data/DataConfig.h"
#include "data/StandaloneSaveManager.h"
#include "platform/device/Device.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/Tools.h"

namespace gdtest {
namespace {

namespace fs = std::filesystem;

// The game's program sits beside the test programs.
fs::path Program() {
    return BuiltProgram("gearduel");
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bot's own lines ("autoplay: ..." at the start of a line of standard output).
std::vector<std::string> BotLines(const std::vector<std::string>& out) {
    std::vector<std::string> lines;
    for (const auto& l : out)
        if (l.rfind("autoplay: ", 0) == 0) lines.push_back(l);
    return lines;
}

class AutoplayRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(Program()))
            GTEST_SKIP() << "no " << Program() << " (build the gearduel target)";
    }
    void TearDown() override { gd::Device::persistentDataPath(""); }

    // Runs gearduel once per entry of `runs` (name -> arguments), all at the same time; each
    // run's output, errors and exit status are kept under its name.
    void RunTogether(const std::vector<std::pair<std::string, std::vector<std::string>>>& runs) {
        std::vector<ToolCall> calls;
        for (const auto& [name, args] : runs) {
            calls.emplace_back(Program(), args);
            calls.back().separateErrors = true;
        }
        const std::vector<ToolResult> results = gdtest::RunTogether(calls);
        for (size_t i = 0; i < runs.size(); ++i) results_[runs[i].first] = results[i];
    }
    int Status(const std::string& name) { return results_[name].exitCode; }
    std::vector<std::string> Out(const std::string& name) { return results_[name].Lines(); }
    const std::string& Err(const std::string& name) { return results_[name].errors; }
    const std::string& OutText(const std::string& name) { return results_[name].output; }

    TempDir dir{"gd_autoplay"};

  private:
    std::map<std::string, ToolResult> results_;
};

TEST_F(AutoplayRun, ThreeSeededBattlesReportAdvanceTheSaveAndRepeatExactly) {
    auto seeded = [&](const char* name) {
        return std::vector<std::string>{"--headless", "--autoplay", "3",          "--seed",
                                        "7",          "--offline",  "--data-dir", (dir / name)};
    };
    RunTogether({{"a", seeded("a")},
                 {"b", seeded("b")},
                 {"miss",
                  {"--headless", "--autoplay", "1", "--autoplay-miss", "1", "--seed", "7",
                   "--offline", "--data-dir", (dir / "miss")}}});
    ASSERT_EQ(Status("a"), 0) << Err("a");
    ASSERT_EQ(Status("b"), 0) << Err("b");
    ASSERT_EQ(Status("miss"), 0) << Err("miss");

    const std::vector<std::string> out = Out("a");
    const std::vector<std::string> lines = BotLines(out);
    ASSERT_EQ(lines.size(), 4u) << OutText("a");
    // One line per battle, fought at consecutive levels: a loss advances the level as a win does.
    const std::regex battle(
        R"(autoplay: battle (\d): level (\d+), (won|lost), worn (\d+) (\d+) (\d+) (\d+), (\d+\.\d) s)");
    int won = 0;
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, battle)) << lines[i];
        EXPECT_EQ(std::stoi(m[1]), i + 1);
        EXPECT_EQ(std::stoi(m[2]), LW::DataConfig::Game_Level_ID + i);
        won += m[3] == "won";
        // The first battle wears what the guide hands over; every battle wears something.
        EXPECT_NE(m[4].str() + m[5].str() + m[6].str() + m[7].str(), "0000") << lines[i];
        EXPECT_GT(std::stod(m[8]), 1.0);
    }
    // The summary is the run's last line, and adds up.
    EXPECT_EQ(out.back(), "autoplay: 3 battles, " + std::to_string(won) + " won, " +
                              std::to_string(3 - won) + " lost");

    // The save went through the quit path: three levels on, the guide done.
    gd::Device::persistentDataPath((dir / "a").string());
    LW::StandaloneSaveManager saves;
    ASSERT_TRUE(saves.FileExists(LW::DataConfig::Game_Data()));
    const auto saved = saves.BinaryDeserialize(LW::DataConfig::Game_Data());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, LW::DataConfig::Game_Level_ID + 3);
    EXPECT_EQ(saved->NoviceGuide, 1);

    // Same seed, same game: the same lines.
    EXPECT_EQ(BotLines(Out("b")), lines);

    // Every duel tap lands where the bot meant it to: inside the window unless it misses on
    // purpose, and at a miss rate of 1 always outside.
    for (const char* run : {"a", "miss"}) {
        SCOPED_TRACE(run);
        int hits = 0, misses = 0, success = 0, failure = 0;
        for (const auto& l : Out(run)) {
            if (l.find("autoplay: duel window") != std::string::npos)
                (l.find("a miss on purpose") != std::string::npos ? misses : hits) += 1;
            success += l == "[info] 成功!";
            failure += l == "[info] 失败!";
        }
        EXPECT_GT(hits + misses, 0);
        EXPECT_EQ(success, hits);
        EXPECT_EQ(failure, misses);
        if (std::string(run) == "miss") {
            EXPECT_EQ(hits, 0);
        }
    }
}

TEST_F(AutoplayRun, BadValuesAreRefusedAndAnUnfinishedRunFails) {
    const std::vector<std::vector<std::string>> bad = {
        {"--autoplay", "0"},        {"--autoplay", "x"},         {"--autoplay"},
        {"--autoplay-miss", "1.5"}, {"--autoplay-miss", "-0.1"}, {"--autoplay-miss", "half"}};
    for (std::vector<std::string> args : bad) {
        SCOPED_TRACE(::testing::PrintToString(args));
        args.insert(args.begin(), "--headless");
        RunTogether({{"bad", args}});
        EXPECT_EQ(Status("bad"), 2);
        EXPECT_NE(Err("bad").find("--autoplay"), std::string::npos);
    }
    // Stopped by the time limit before its battles were played: a failure, with what was done.
    RunTogether({{"short",
                  {"--headless", "--autoplay", "2", "--seconds", "3", "--offline", "--data-dir",
                   (dir / "short")}}});
    EXPECT_EQ(Status("short"), 1);
    EXPECT_EQ(Out("short").back(), "autoplay: 0 battles, 0 won, 0 lost");
    EXPECT_NE(Err("short").find("autoplay: stopped after 0 of 2 battles"), std::string::npos);
}

// The soak's script, run in short: ten battles of this build while the advert simulator fails
// 30 % of its loads and shows (tests/soak/soak-settings.json).
const fs::path kSoak = fs::path(GD_TEST_DATA_DIR) / "soak" / "soak.sh";

class SoakRun : public AutoplayRun {
  protected:
    void SetUp() override {
        AutoplayRun::SetUp();
#ifndef __SANITIZE_ADDRESS__
        // The script refuses a build without the sanitizers, whose silence it checks (make check
        // builds without them).
        GTEST_SKIP() << "the soak runs a sanitizer build (make test, make soak)";
#endif
    }
    // Runs the script with `args`; its exit status, and its output and errors in `log`.
    int Soak(const std::vector<std::string>& args, std::string& log) {
        std::vector<std::string> all = {kSoak, "--bin", Program().parent_path()};
        all.insert(all.end(), args.begin(), args.end());
        const ToolResult run = RunTool({"bash", all});
        log = run.output;
        return run.exitCode;
    }
};

TEST_F(SoakRun, TenBattlesWithFailingAdvertsPassTheSoakChecksAndTheChecksCatchFaults) {
    std::string log;
    const fs::path run = dir / "run";
    ASSERT_EQ(Soak({"--battles", "10", "--seed", "3", "--keep", "--work", run}, log), 0) << log;
    EXPECT_NE(log.find("soak: 10 battles"), std::string::npos) << log;
    EXPECT_NE(log.find("soak: passed"), std::string::npos) << log;

    // Each fault planted in a copy of the passing run's folder is named by the checks.
    struct Fault {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* named;
    };
    auto edit = [](const fs::path& file, const std::function<std::string(std::string)>& f) {
        const std::string text = f(ReadAll(file));
        std::ofstream(file, std::ios::trunc) << text;
    };
    auto replaceFirst = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::vector<Fault> faults = {
        {"a leak report",
         [&](const fs::path& d) {
             std::ofstream(d / "err", std::ios::app)
                 << "==4242==ERROR: LeakSanitizer: detected memory leaks\n";
         },
         "sanitizer report: "},
        {"a failing exit", [&](const fs::path& d) { std::ofstream(d / "rc") << "1\n"; },
         "gearduel exited with status 1"},
        {"a battle that never reached its result",
         [&](const fs::path& d) {
             edit(d / "out", [&](std::string t) {
                 return replaceFirst(t, "autoplay: battle 10: ", "autoplay: played 10: ");
             });
         },
         "9 of 10 battles reached the result screen"},
        {"a battle at the wrong level",
         [&](const fs::path& d) {
             edit(d / "out", [&](std::string t) {
                 return replaceFirst(t, "autoplay: battle 5: level 20005,",
                                     "autoplay: battle 5: level 20004,");
             });
         },
         "battle 5 was fought at level 20004, not 20005"},
        {"a show request left unanswered",
         [&](const fs::path& d) {
             edit(d / "out", [&](std::string t) {
                 return replaceFirst(t, "[info] BAdImp-> slotId:Interaction ", "[info] gone ");
             });
         },
         "Interaction: "},
        {"a save a level short",
         [&](const fs::path& d) {
             for (const auto& e : fs::directory_iterator(d / "data"))
                 if (e.path().extension() == ".txt") {
                     const fs::path tool = BuiltProgram("gearduel-save");
                     const ToolResult shown = RunTool({tool, {"show", e.path()}});
                     ASSERT_EQ(shown.exitCode, 0) << shown.output;
                     ToolCall write(tool, {"write", e.path()});
                     write.input = std::regex_replace(
                         shown.output, std::regex(R"("Level": *20011)"), R"("Level":20010)");
                     const ToolResult written = RunTool(write);
                     ASSERT_EQ(written.exitCode, 0) << written.output;
                 }
         },
         "the saved level is 20010, not min(20001 + 10, 20040) = 20011"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        const fs::path copy = dir / "fault";
        fs::remove_all(copy);
        fs::copy(run, copy, fs::copy_options::recursive);
        f.plant(copy);
        EXPECT_EQ(Soak({"--check-only", copy}, log), 1) << log;
        EXPECT_NE(log.find(std::string("soak: FAILED: ") + f.named), std::string::npos) << log;
    }
}

// A game that never moves: nothing on screen at all.
class AutoplayStuck : public EngineTest {};

TEST_F(AutoplayStuck, GivesUpAfterTheSetTimeWithoutProgressAndQuits) {
    std::vector<std::string> out;
    app::Autoplay bot(host.engine(), {.battles = 1, .miss = 0, .stuckSeconds = 5},
                      [&](const std::string& line) { out.push_back(line); });
    Advance(4.5);
    EXPECT_FALSE(bot.stuck());
    EXPECT_FALSE(host.engine().quitRequested());
    Advance(1);
    EXPECT_TRUE(bot.stuck());
    EXPECT_TRUE(host.engine().quitRequested());
    EXPECT_TRUE(Logged("autoplay: stuck on no screen"));
    EXPECT_EQ(bot.ExitCode(), 3);
    EXPECT_EQ(bot.Summary(), "autoplay: 0 battles, 0 won, 0 lost");
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace gdtest
