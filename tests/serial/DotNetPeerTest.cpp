// Save files against a real .NET serializer (Mono's BinaryFormatter), both ways. Skipped when
// Mono is not installed (Debian: mono-mcs, mono-runtime).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "data/GameData.h"
#include "data/StandaloneSaveManager.h"
#include "support/TempDir.h"
#include "support/Tools.h"

namespace {
namespace fs = std::filesystem;

// The words of a space-separated argument list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The peer is compiled once for the whole suite, and the static members carry the outcome to each
// test: `peer_` holds the program's path after a good build, `buildError_` the compiler's output
// after a failed one.
class DotNetPeerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Returning here leaves both strings empty, which SetUp takes as a reason to skip.
        if (!gdtest::OnPath("mcs") || !gdtest::OnPath("mono")) return;
        dir_.emplace("gd-dotnet-peer");
        const std::string source = std::string(GD_TEST_DATA_DIR) + "/serial/GameDataPeer.cs";
        // The assembly is named like the game's, so that the saved type resolves on both sides.
        const std::string exe = (*dir_ / "Assembly-CSharp.exe").string();
        const gdtest::ToolResult built =
            gdtest::RunTool({"mcs", {"-nologo", "-out:" + exe, source}});
        if (built.exitCode != 0)
            buildError_ = built.output;
        else
            peer_ = exe;
    }
    // Held in an optional, the directory is made only once both tools are found and is given up
    // here, not at static destruction.
    static void TearDownTestSuite() { dir_.reset(); }
    // The peer program run with `args`.
    static gdtest::ToolResult Peer(std::vector<std::string> args) {
        // `args` is a copy, so the caller's list stays as it was; mono needs the program's path
        // ahead of the program's own arguments.
        args.insert(args.begin(), peer_);
        return gdtest::RunTool({"mono", args});
    }
    void SetUp() override {
        if (peer_.empty() && buildError_.empty())
            GTEST_SKIP() << "mono is not installed (apt-get install mono-mcs mono-runtime)";
        // A fatal failure in SetUp keeps the test body from running, so no test calls Peer with an
        // empty path.
        ASSERT_TRUE(buildError_.empty()) << "mcs failed:\n" << buildError_;
    }

    static inline std::optional<gdtest::TempDir> dir_;
    static inline std::string peer_;
    static inline std::string buildError_;
};

TEST_F(DotNetPeerTest, WeReadWhatBinaryFormatterWrites) {
    struct Case {
        const char* args;  // NOVICE GOLD LEVEL ADCOUNT NEWEQUIPCOUNT [CAPACITY]
        LW::GameData expected;
    };
    // A "-" stands for an empty list. The last case asks for a capacity of 64 with five and one
    // items in its lists, and must still read back as exactly those items.
    const std::vector<Case> cases = {
        {"0 0 20001 - -", {0, 0, 20001, {}, {}}},
        {"1 250 20007 0,2,1 1,0,0,1,1", {1, 250, 20007, {0, 2, 1}, {1, 0, 0, 1, 1}}},
        {"1 -3 20012 5,4,3,2,1 1 64", {1, -3, 20012, {5, 4, 3, 2, 1}, {1}}},
    };
    for (const Case& c : cases) {
        const std::string file = (*dir_ / "from-dotnet.bin").string();
        std::vector<std::string> args = Words(c.args);
        // "0 0 20001 - -" thus becomes write, file, 0, 0, 20001, -, -.
        args.insert(args.begin(), {"write", file});
        const gdtest::ToolResult w = Peer(args);
        // Every case reuses one file name, so going on after a failed write could read the
        // previous case's file.
        ASSERT_EQ(w.exitCode, 0) << w.output;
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
    // The squares 0 to 1681 and their text "0,1,4,...,1681" grow in one loop, so the list and the
    // expected output cannot drift apart.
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
        const std::string file = (*dir_ / "from-us.bin").string();
        std::string error;
        ASSERT_TRUE(LW::StandaloneSaveManager::WriteFile(file, c.data, error)) << error;
        const gdtest::ToolResult r = Peer({"read", file});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // A null `expected` marks the case whose text is too long to spell out; the closing " 0"
        // is its one-item second list.
        const std::string expected =
            c.expected ? c.expected : "1 -2147483648 2147483647 " + manyText + " 0";
        EXPECT_EQ(r.output, expected + "\n");
    }
}

}  // namespace
