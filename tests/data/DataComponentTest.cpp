// Start-up of the data component and the life of the save file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "DataFixture.h"
#include "data/DataConfig.h"
#include "platform/engine/Debug.h"

namespace {
using gdtest::DataTest;
namespace fs = std::filesystem;

// Reads through the game's own reader, so the tests depend on the record and not on its byte
// layout. A failed read is recorded as a test failure, but the caller still gets a record back and
// continues.
LW::GameData ReadSave(const fs::path& file) {
    LW::GameData out;
    std::string error;
    EXPECT_TRUE(LW::StandaloneSaveManager::ReadFile(file.string(), out, error)) << error;
    return out;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class DataComponentTest : public DataTest {};

TEST_F(DataComponentTest, StartUpLoadsTheTablesTextsAndBaseAttributes) {
    auto data = Launch();
    EXPECT_EQ(data->MonsterData.Count(), 3);
    EXPECT_EQ(data->Front_pageData.Keys(), (std::vector<int32_t>{1001, 1002}));
    EXPECT_EQ(data->ResData[1002].spine_act, "body");
    EXPECT_EQ(data->LocalData[5].content, "Fight!");
    // The Change functions come in pairs: without an argument they return the current value, with
    // one they set it.
    EXPECT_EQ(data->ChangeAtk(), 20.f);
    EXPECT_EQ(data->ChangeDef(), 5.f);
    EXPECT_EQ(data->ChangeDex(), 60.f);
    EXPECT_EQ(data->ChangeHp(), 200.f);
    ASSERT_NE(data->ChangeMonster(), nullptr);
    EXPECT_EQ(data->ChangeMonster()->m_hp, 50);
}

TEST_F(DataComponentTest, FirstLaunchWritesNothingUntilTheGuideIsFinished) {
    EXPECT_EQ(LW::DataConfig::Game_Data(), "com.example.duel1.0.txt");
    auto data = Launch();
    EXPECT_TRUE(Logged("第一次进入游戏，初始化数据!"));
    EXPECT_TRUE(Logged(dataDir.string()));
    EXPECT_TRUE(
        Logged(R"({"NoviceGuide":0,"Gold":0,"Level":20001,"AdCount":[],"newEquipCount":[]})"));
    EXPECT_EQ(data->ChangeLevel(), 20001);

    // These changes stay in memory. Even the explicit save logs its line without creating a file
    // while the guide value is 0. Setting it to 1 then writes everything gathered so far,
    // including level 20001 + 1.
    data->ChangeAdCount({0, 0});
    data->GainGold(5);
    data->GainLevel();
    data->Save_Json();  // what the quit handler does
    EXPECT_TRUE(Logged("保存"));
    EXPECT_FALSE(fs::exists(SaveFile()));

    data->ChangeNoviceGuide(1);
    ASSERT_TRUE(fs::exists(SaveFile()));
    const LW::GameData saved = ReadSave(SaveFile());
    EXPECT_EQ(saved.Level, 20002);
    EXPECT_EQ(saved.Gold, 5);
    EXPECT_EQ(saved.AdCount, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(fs::directory_iterator(dataDir)->path(), SaveFile());  // and no temporary left behind
}

TEST_F(DataComponentTest, AResumedLaunchRestoresTheRecordExactly) {
    {
        // The inner block destroys the first component before the second launch, so the second one
        // can only get its values from the file.
        auto data = Launch();
        data->ChangeNoviceGuide(1);
        data->ChangeAdCount({0, 2});
        data->ChangenewEquipCount({1, 0});
        data->ChangeGold(42);
        data->GainLevel();
    }
    log->Clear();
    auto data = Launch();
    EXPECT_FALSE(Logged("第一次进入游戏"));
    EXPECT_EQ(data->mDataGame, (LW::GameData{1, 42, 20002, {0, 2}, {1, 0}}));
    EXPECT_EQ(data->ChangeMonster()->level_id, 20002);
}

TEST_F(DataComponentTest, AnotherVersionStringStartsAsAFirstRun) {
    Launch()->ChangeNoviceGuide(1);
    // The version is part of the save file's name, as in com.example.duel1.0.txt, so with 1.1 the
    // component looks for a different file and finds none.
    gd::Settings::Merge({{"version", "1.1"}});
    log->Clear();
    auto data = Launch();
    EXPECT_TRUE(Logged("第一次进入游戏，初始化数据!"));
    EXPECT_EQ(data->ChangeNoviceGuide(), 0);
    EXPECT_TRUE(fs::exists(SaveFile()));  // the old version's file is left alone
}

TEST_F(DataComponentTest, GainLevelStopsAtTheLastMonsterRow) {
    auto data = Launch();
    data->ChangeNoviceGuide(1);
    data->ChangeLevel(20002);
    data->GainLevel();
    EXPECT_TRUE(Logged("升级后的关卡等级:20003!"));
    EXPECT_EQ(data->ChangeLevel(), 20003);

    // Remembered to show that a refused level-up does not rewrite the file, in addition to leaving
    // the level and the log untouched.
    const auto written = fs::last_write_time(SaveFile());
    log->Clear();
    data->GainLevel();  // ordinal 3 of a three-row table: the last level
    EXPECT_EQ(data->ChangeLevel(), 20003);
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(fs::last_write_time(SaveFile()), written);
}

TEST_F(DataComponentTest, AShorterRecordOverALongerFileReadsBack) {
    auto data = Launch();
    // Two lists of 200 entries make the first file much longer than the next one. If the old tail
    // stayed behind the shorter record, the size check below would fail.
    data->ChangeAdCount(std::vector<int32_t>(200, 7));
    data->ChangenewEquipCount(std::vector<int32_t>(200, 1));
    data->ChangeNoviceGuide(1);
    const auto longSize = fs::file_size(SaveFile());
    data->ChangeAdCount({1});
    data->ChangenewEquipCount({});
    data->Save_Json();
    EXPECT_LT(fs::file_size(SaveFile()), longSize);
    EXPECT_EQ(ReadSave(SaveFile()), (LW::GameData{1, 0, 20001, {1}, {}}));
}

TEST_F(DataComponentTest, AnUnreadableSaveGivesAFirstRunRecordAndItsLogLine) {
    // Every field differs from a first-run record, so a value that leaks out of a damaged file
    // shows up in the comparison.
    LW::GameData good{1, 9, 20003, {1, 2}, {0, 1}};
    std::string error;
    ASSERT_TRUE(LW::StandaloneSaveManager::WriteFile(SaveFile().string(), good, error));
    std::ifstream in(SaveFile(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"text", "{\"Gold\": 3}"},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
        {"last byte lost", bytes.substr(0, bytes.size() - 1)},
    };
    for (const auto& [name, content] : cases) {
        WriteBytes(SaveFile(), content);
        log->Clear();
        auto data = Launch();
        EXPECT_EQ(data->mDataGame, (LW::GameData{0, 0, 20001, {}, {}})) << name;
        bool infoLine = false;
        for (const gd::LogLine& line : log->Lines())
            infoLine = infoLine || (line.level == gd::LogLevel::Info &&
                                    line.text.rfind("BinaryDeserialize failed: ", 0) == 0);
        EXPECT_TRUE(infoLine) << name;
    }
}

TEST_F(DataComponentTest, ASaveThatFailsHalfWayLeavesThePreviousOneReadable) {
    auto data = Launch();
    data->ChangeNoviceGuide(1);
    const LW::GameData before = data->mDataGame;
    const auto sizeBefore = fs::file_size(SaveFile());

    // In a child process, limit file writes to fewer bytes than the new record needs, so that
    // its save fails in the middle of writing.
    data->ChangeAdCount(std::vector<int32_t>(500, 3));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exceeding the file size limit normally kills the process with this signal. Once it is
        // ignored, the write returns an error that the save code can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(sizeBefore + 100), static_cast<rlim_t>(sizeBefore + 100)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit and the log lines exist only in the child, so the child checks its own log and
        // passes the answer back as its exit status: 0 if the failure was logged, 3 if not. _exit
        // ends it at once, without running destructors or the remaining tests.
        data->Save_Json();
        ::_exit(Logged("BinarySerialize failed: cannot write") ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";

    // The new counts were set in the parent before the fork but not saved there, so the file must
    // still hold the earlier record.
    EXPECT_EQ(ReadSave(SaveFile()), before);
    EXPECT_FALSE(fs::exists(SaveFile().string() + ".tmp"));
    // The next save that can write goes through.
    data->Save_Json();
    EXPECT_EQ(ReadSave(SaveFile()).AdCount.size(), 500u);
}

}  // namespace
