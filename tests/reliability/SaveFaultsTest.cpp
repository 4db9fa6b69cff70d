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
#include "platform/device/FileAside.h"
#include "platform/device/Settings.h"
#include "platform/engine/Random.h"
#include "platform/serial/Nrbf.h"
#include "platform/serial/PrintableText.h"
#include "reliability/GameRun.h"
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
    std::vector<char> Bytes() const { return BytesOf(SavePath()); }
    static std::vector<char> BytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteBytes(const std::vector<char>& bytes) const {
        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The warnings logged since the last Clear.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const gd::LogLine& l : log->Lines())
            if (l.level == gd::LogLevel::Warning) out.push_back(l.text);
        return out;
    }
    // Every line logged so far is valid text.
    void ExpectPrintableLog() const {
        for (const std::string& line : log->Texts())
            EXPECT_EQ(gd::PrintableText(line), line) << "a log line carries raw bytes";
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

// A save that exists but cannot be read is the player's progress all the same: it is renamed
// aside before anything else is written, the warning says which file, why and where it went, and
// the first save of the new game does not touch it. A few are kept, the oldest go.
TEST_F(SaveFaults, AnUnreadableSaveIsKeptAsideAndNeverWrittenOver) {
    manager.BinarySerialize(LW::DataConfig::Game_Data(), Record(20007));
    const std::vector<char> full = Bytes();
    // The class name of a broken save is raw bytes: they reach the warning escaped.
    gd::ClassRecord foreign = Record(20007).ToRecord();
    foreign.className =
        "Game\xff\xfe"
        "Data";
    const std::vector<uint8_t> foreignBytes = gd::nrbf::Encode(foreign);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;  // part of the reason the warning gives
    };
    const std::vector<Case> cases = {
        {"cut by its last byte",
         [&] {
             WriteBytes({full.begin(), full.end() - 1});
         },
         ""},
        {"empty", [&] { WriteBytes({}); }, "the file is empty"},
        {"not a save",
         [&] {
             WriteBytes({'h', 'e', 'l', 'l', 'o'});
         },
         ""},
        {"another class with bytes that are not text",
         [&] {
             WriteBytes({foreignBytes.begin(), foreignBytes.end()});
         },
         "Game\\xFF\\xFEData"},
        {"a folder in its place", [&] { fs::create_directories(SavePath() / "inside"); },
         "cannot read"},
        {"not readable by the process",
         [&] {
             WriteBytes(full);
             fs::permissions(SavePath(), fs::perms::none, fs::perm_options::replace);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        if (std::string(c.name) == "not readable by the process" && ::geteuid() == 0) {
            fs::remove(SavePath());
            continue;  // permissions do not stop root; the other cases show the same path
        }
        const bool folder = fs::is_directory(SavePath());
        const std::vector<char> before = folder ? std::vector<char>{} : Bytes();
        log->Clear();
        LW::DataComponent data;
        data.Create_Json();
        EXPECT_EQ(data.mDataGame.Level, 20001);
        EXPECT_EQ(data.mDataGame.NoviceGuide, 0);
        EXPECT_TRUE(Logged("BinaryDeserialize failed"));

        const auto kept = gd::FileAside::List(SavePath().string(), "unreadable");
        ASSERT_FALSE(kept.empty());
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("the save " + SavePath().string() + " cannot be read ("),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("it is kept as " + kept.back() + " and a new game starts"),
                  std::string::npos)
            << warnings[0];
        EXPECT_FALSE(fs::exists(SavePath()));
        if (folder) {
            EXPECT_TRUE(fs::is_directory(fs::path(kept.back()) / "inside"));
        } else {
            EXPECT_EQ(BytesOf(kept.back()), before);
        }

        // The new game's first save is a file of its own; what was kept stays as it was.
        data.ChangeNoviceGuide(1);
        auto read = manager.BinaryDeserialize(LW::DataConfig::Game_Data());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Level, 20001);
        if (!folder) {
            EXPECT_EQ(BytesOf(kept.back()), before);
        }
        fs::remove(SavePath());
        ExpectPrintableLog();
    }
    EXPECT_EQ(gd::FileAside::List(SavePath().string(), "unreadable").size(),
              static_cast<size_t>(gd::FileAside::kKept));
}

// A thousand saves with a few bytes changed at random: whatever the decoder says about them
// reaches the log as text, the bytes of the file escaped.
TEST_F(SaveFaults, ACorruptedSaveNeverPutsRawBytesInTheLog) {
    manager.BinarySerialize(LW::DataConfig::Game_Data(), Record(20007));
    const std::vector<char> full = Bytes();
    gd::Random::InitState(7);
    int refused = 0;
    for (int run = 0; run < 1000; ++run) {
        std::vector<char> bytes = full;
        for (int n = gd::Random::Range(1, 5); n > 0; --n)
            bytes[static_cast<size_t>(gd::Random::Range(0, static_cast<int>(bytes.size())))] =
                static_cast<char>(gd::Random::Range(0, 256));
        WriteBytes(bytes);
        log->Clear();
        LW::DataComponent data;
        data.Create_Json();
        refused += Logged("BinaryDeserialize failed");
        for (const std::string& line : log->Texts())
            ASSERT_EQ(gd::PrintableText(line), line) << "run " << run;
        std::error_code ec;
        fs::remove_all(SavePath(), ec);
    }
    EXPECT_GT(refused, 100) << "the corruptions should mostly be refused";
}

// When the unreadable save cannot be moved aside (here its aside name would be longer than a
// file name may be), the new game plays on but no save replaces the file.
TEST_F(SaveFaults, AnUnreadableSaveThatCannotBeKeptAsideIsNotReplaced) {
    gd::Settings::Merge({{"package_identifier", std::string(236, 'p')}});
    WriteBytes({'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
    const std::vector<char> before = Bytes();
    LW::DataComponent data;
    data.Create_Json();
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be moved aside"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no save replaces the file until it can"), std::string::npos);

    data.ChangeNoviceGuide(1);
    data.ChangeLevel(20002);
    EXPECT_TRUE(Logged("BinarySerialize failed: " + SavePath().string() +
                       " is not replaced: it could not be kept aside"));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(data.mDataGame.Level, 20002) << "the game goes on in memory";
    gd::Settings::Reset();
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

// A save that reads but holds values the game cannot have: each member is brought into its
// range with a warning naming it, the original is kept aside, and the player can fight.
struct Impossible {
    const char* name;
    LW::GameData record;
    // {last}: the monster table's last level; {cells}: the board's cells; {extra}: 60 - {cells}
    std::vector<std::string> warnings;
    int level;  // the level the game starts on; 0: the last one
};

LW::GameData Saved(int guide, int level, std::vector<int32_t> ads = {},
                   std::vector<int32_t> badges = {}) {
    LW::GameData g;
    g.NoviceGuide = guide;
    g.Level = level;
    g.AdCount = std::move(ads);
    g.newEquipCount = std::move(badges);
    return g;
}

std::vector<Impossible> ImpossibleSaves() {
    std::vector<int32_t> ads(28, 0);
    ads[4] = -3;
    return {
        {"LevelZero",
         Saved(1, 0),
         {"Level 0 is not a level of the monster table (20001 to {last}); it becomes 20001"},
         20001},
        {"LevelWithAFlippedBit",
         Saved(1, 85539),
         {"Level 85539 is not a level of the monster table (20001 to {last}); it becomes {last}"},
         0},
        {"GuideFlagSeven",
         Saved(7, 20003),
         {"NoviceGuide 7 is neither 0 nor 1; it becomes 1"},
         20003},
        {"ListsLongerThanTheBoard",
         Saved(1, 20002, std::vector<int32_t>(60, 0), std::vector<int32_t>(60, 0)),
         {"AdCount has 60 entries for a board of {cells} cells; the last {extra} are dropped",
          "newEquipCount has 60 entries for a board of {cells} cells; the last {extra} are "
          "dropped"},
         20002},
        {"NegativeAdvertCountAndABadgeOfNine",
         Saved(1, 20002, ads,
               [] {
                   std::vector<int32_t> badges(28, 0);
                   badges[2] = 9;
                   return badges;
               }()),
         {"AdCount[4] -3 is below 0; it becomes 0",
          "newEquipCount[2] 9 is neither 0 nor 1; it becomes 0"},
         20002},
    };
}

class ImpossibleSave : public GameRun, public ::testing::WithParamInterface<Impossible> {};

TEST_P(ImpossibleSave, IsBroughtIntoRangeKeptAsideAndPlayable) {
    const Impossible& c = GetParam();
    const fs::path save = dataDir / LW::DataConfig::Game_Data();
    std::string error;
    ASSERT_TRUE(LW::StandaloneSaveManager::WriteFile(save.string(), c.record, error)) << error;
    std::ifstream in(save, std::ios::binary);
    const std::vector<char> original{std::istreambuf_iterator<char>(in), {}};

    Adverts(1.0);
    LW::InIt::Main();
    LW::DataComponent* data = LW::GameEntity::Data();
    const int last = LW::DataConfig::Game_Level_ID - 1 + data->MonsterData.Count();
    const int level = c.level == 0 ? last : c.level;
    const int cells = data->Front_pageData.Count();
    ASSERT_LT(cells, 60);
    for (std::string want : c.warnings) {
        for (const auto& [token, value] : {std::pair<std::string, int>{"{last}", last},
                                           {"{cells}", cells},
                                           {"{extra}", 60 - cells}})
            for (auto at = want.find(token); at != std::string::npos; at = want.find(token))
                want.replace(at, token.size(), std::to_string(value));
        EXPECT_TRUE(Logged("the save " + save.string() + ": " + want)) << want;
    }
    EXPECT_EQ(data->ChangeLevel(), level);
    EXPECT_EQ(data->ChangeNoviceGuide(), 1);
    EXPECT_LE(data->ChangeAdCount().size(), static_cast<size_t>(cells));
    for (int32_t n : data->ChangeAdCount()) EXPECT_GE(n, 0);

    // The original is kept whole; the repaired record is on the disk at once.
    const auto kept = gd::FileAside::List(save.string(), "invalid");
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream keptIn(kept[0], std::ios::binary);
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(keptIn), {}), original);
    EXPECT_TRUE(Logged("the save as it was is kept as " + kept[0]));
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->Level, level);

    ASSERT_TRUE(HomeOpens()) << "the home screen never opened";
    ASSERT_TRUE(Play(1)) << (bot && bot->stuck() ? "the bot got stuck" : "no battle ended");
    EXPECT_FALSE(Logged("no monster row"));
    const auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, std::min(level + 1, last));
    EXPECT_EQ(saved->NoviceGuide, 1);
    EXPECT_EQ(saved->AdCount.size(), static_cast<size_t>(cells));
    EXPECT_EQ(gd::FileAside::List(save.string(), "invalid").size(), 1u) << "repaired only once";
}

INSTANTIATE_TEST_SUITE_P(Saves, ImpossibleSave, ::testing::ValuesIn(ImpossibleSaves()),
                         [](const ::testing::TestParamInfo<Impossible>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gdtest
