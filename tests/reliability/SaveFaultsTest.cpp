#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "data/DataComponent.h"
#include "data/DataConfig.h"
#include "data/StandaloneSaveManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Random.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

namespace fs = std::filesystem;

class SaveFaults : public GameTest {
  protected:
    SaveFaults() { gd::Device::persistentDataPath(dir.string()); }
    fs::path SavePath() const { return dir / LW::DataConfig::Game_Data(); }
    static LW::GameData Record(int level) {
        LW::GameData g;
        g.NoviceGuide = 1;
        g.Level = level;
        g.AdCount = std::vector<int32_t>(28, 1);
        g.newEquipCount = std::vector<int32_t>(28, 0);
        return g;
    }
    std::vector<char> Bytes() const {
        std::ifstream in(SavePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The data folder does not exist until the game makes it.
    TempDir temp_{"gd-savefaults"};
    fs::path dir = temp_ / "data";
    LW::StandaloneSaveManager manager;
};

// A save cut at any byte is never taken for a record: the game starts as on a first run and
// says why, and nothing crashes.
TEST_F(SaveFaults, ASaveTruncatedAtEveryOffsetGivesTheFirstRunRecord) {
    manager.BinarySerialize(LW::DataConfig::Game_Data(), Record(20007));
    const std::vector<char> full = Bytes();
    ASSERT_GT(full.size(), 100u);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        {
            std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
            out.write(full.data(), static_cast<std::streamsize>(cut));
        }
        log->Clear();
        LW::DataComponent data;
        data.Create_Json();
        ASSERT_EQ(data.mDataGame.Level, 20001) << "cut at " << cut;
        ASSERT_TRUE(Logged("BinaryDeserialize failed")) << "cut at " << cut;
    }
    std::ofstream(SavePath(), std::ios::binary | std::ios::trunc)
        .write(full.data(), static_cast<std::streamsize>(full.size()));
    LW::DataComponent data;
    data.Create_Json();
    EXPECT_EQ(data.mDataGame.Level, 20007);
}

TEST_F(SaveFaults, ASaveThatCannotBeWrittenIsLoggedAndThePlayGoesOn) {
    fs::create_directories(SavePath());  // the save's place is taken by a folder
    LW::DataComponent data;
    data.mDataGame = Record(20003);
    data.Save_Json();
    EXPECT_TRUE(Logged("BinarySerialize failed"));
    data.ChangeLevel(20004);  // still playable, and every later save is still tried
    EXPECT_EQ(data.mDataGame.Level, 20004);
}

TEST_F(SaveFaults, TheFolderAndTheSaveAreTheUsersAlone) {
    manager.BinarySerialize(LW::DataConfig::Game_Data(), Record(20002));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(SavePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A process killed at a random moment of saving, a hundred times: what is on the disk always
// reads back as the previous record or the new one.
TEST_F(SaveFaults, KillingTheProcessDuringSavesNeverLeavesABrokenSave) {
    manager.BinarySerialize(LW::DataConfig::Game_Data(), Record(20001));
    gd::Random::InitState(99);
    int previous = 20001;
    for (int round = 0; round < 100; ++round) {
        const int next = 20002 + round;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LW::StandaloneSaveManager m;
            for (;;) m.BinarySerialize(LW::DataConfig::Game_Data(), Record(next));
        }
        ::usleep(static_cast<useconds_t>(gd::Random::Range(0, 3000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        auto read = manager.BinaryDeserialize(LW::DataConfig::Game_Data());
        ASSERT_TRUE(read.has_value()) << "round " << round;
        ASSERT_TRUE(read->Level == previous || read->Level == next)
            << "round " << round << ": " << read->Level;
        previous = read->Level;
    }
}

}  // namespace
}  // namespace gdtest
