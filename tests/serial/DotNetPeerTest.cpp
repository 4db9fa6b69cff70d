// Save files against a real .NET serializer (Mono's BinaryFormatter), both ways. Skipped when
// Mono is not installed (Debian: mono-mcs, mono-runtime).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/GameData.h"
#include "data/StandaloneSaveManager.h"

namespace {
namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
};

Result Shell(const std::string& command) {
    Result r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

class DotNetPeerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (Shell("command -v mcs && command -v mono").status != 0) return;
        dir_ = fs::temp_directory_path() / ("gd-dotnet-peer-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const std::string source = std::string(GD_TEST_DATA_DIR) + "/serial/GameDataPeer.cs";
        // The assembly is named like the game's, so that the saved type resolves on both sides.
        Result built = Shell("mcs -nologo -out:" + Quote((dir_ / "Assembly-CSharp.exe").string()) +
                             " " + Quote(source));
        if (built.status != 0)
            buildError_ = built.out;
        else
            peer_ = "mono " + Quote((dir_ / "Assembly-CSharp.exe").string());
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (peer_.empty() && buildError_.empty())
            GTEST_SKIP() << "mono is not installed (apt-get install mono-mcs mono-runtime)";
        ASSERT_TRUE(buildError_.empty()) << "mcs failed:\n" << buildError_;
    }

    static inline fs::path dir_;
    static inline std::string peer_;
    static inline std::string buildError_;
};

TEST_F(DotNetPeerTest, WeReadWhatBinaryFormatterWrites) {
    struct Case {
        const char* args;  // NOVICE GOLD LEVEL ADCOUNT NEWEQUIPCOUNT [CAPACITY]
        LW::GameData expected;
    };
    const std::vector<Case> cases = {
        {"0 0 20001 - -", {0, 0, 20001, {}, {}}},
        {"1 250 20007 0,2,1 1,0,0,1,1", {1, 250, 20007, {0, 2, 1}, {1, 0, 0, 1, 1}}},
        {"1 -3 20012 5,4,3,2,1 1 64", {1, -3, 20012, {5, 4, 3, 2, 1}, {1}}},
    };
    for (const Case& c : cases) {
        const std::string file = (dir_ / "from-dotnet.bin").string();
        Result w = Shell(peer_ + " write " + Quote(file) + " " + c.args);
        ASSERT_EQ(w.status, 0) << w.out;
        LW::GameData got;
        std::string error;
        ASSERT_TRUE(LW::StandaloneSaveManager::ReadFile(file, got, error))
            << c.args << ": " << error;
        EXPECT_EQ(got, c.expected) << c.args;
    }
}

TEST_F(DotNetPeerTest, BinaryFormatterReadsWhatWeWrite) {
    struct Case {
        LW::GameData data;
        const char* expected;
    };
    std::vector<int32_t> many;
    std::string manyText;
    for (int i = 0; i < 42; ++i) {
        many.push_back(i * i);
        manyText += (i ? "," : "") + std::to_string(i * i);
    }
    const std::vector<Case> cases = {
        {{0, 0, 20001, {}, {}}, "0 0 20001 - -"},
        {{1, 99, 20003, {0, 1, 2}, {1, 1}}, "1 99 20003 0,1,2 1,1"},
        {{1, -2147483647 - 1, 2147483647, many, {0}}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string file = (dir_ / "from-us.bin").string();
        std::string error;
        ASSERT_TRUE(LW::StandaloneSaveManager::WriteFile(file, c.data, error)) << error;
        Result r = Shell(peer_ + " read " + Quote(file));
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string expected =
            c.expected ? c.expected : "1 -2147483648 2147483647 " + manyText + " 0";
        EXPECT_EQ(r.out, expected + "\n");
    }
}

}  // namespace
