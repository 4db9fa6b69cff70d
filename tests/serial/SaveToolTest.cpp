// gearduel-save: a save file as one line of JSON and back, and clear refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "platform/serial/Nrbf.h"
#include "support/TempDir.h"
#include "support/Tools.h"

namespace {
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each TEST_F, so both members are set up again for
// each test and the files of one test are not looked up through the dir of another.
class SaveToolTest : public ::testing::Test {
  protected:
    // The input text goes in through call.input and stays empty for calls such as "show" that name
    // a file instead. The result carries the exit code and the output, and the tests check both.
    gdtest::ToolResult Tool(const std::vector<std::string>& args, const std::string& input = "") {
        gdtest::ToolCall call(tool, args);
        call.input = input;
        return gdtest::RunTool(call);
    }
    std::string File(const char* name) const { return (dir / name).string(); }

    gdtest::TempDir dir{"gd-save-tool"};
    // The tools are built next to the test programs.
    std::string tool = gdtest::BuiltProgram("gearduel-save").string();
};

TEST_F(SaveToolTest, WriteThenShowGivesTheRecordBack) {
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // Member order in the input does not matter; the output has the record's order.
    const std::string record =
        R"({"NoviceGuide":1,"Gold":12,"Level":20005,"AdCount":[0,1,2],"newEquipCount":[1]})";
    // The input differs from the expected line in spacing as well as in member order, so an output
    // copied from the input text would not pass.
    const gdtest::ToolResult w = Tool(
        {"write", File("save.txt")},
        R"({"Level": 20005, "AdCount": [0, 1, 2], "Gold": 12, "newEquipCount": [1], "NoviceGuide": 1})");
    ASSERT_EQ(w.exitCode, 0) << w.output;
    const gdtest::ToolResult s = Tool({"show", File("save.txt")});
    EXPECT_EQ(s.exitCode, 0);
    // The newline is part of the comparison: the record is printed as one line, with nothing
    // before or after it.
    EXPECT_EQ(s.output, record + "\n");
}

TEST_F(SaveToolTest, BadInputIsRefusedWithAMessage) {
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(dir / "garbage.txt") << "not a save";
    // A save of another class, whose name is bytes that are not text.
    LW::GameData sample;
    // Starting from a real record keeps everything but the class name well formed, so the refusal
    // comes from the name and not from broken data.
    gd::ClassRecord foreign = sample.ToRecord();
    // The literal is split because a hex escape takes in all hex digits that follow it: "\xfeData"
    // would be read as the one escape \xfeDa.
    foreign.className =
        "Game\xff\xfe"
        "Data";
    const std::vector<uint8_t> foreignBytes = gd::nrbf::Encode(foreign);
    // Binary mode matters here, since text mode on Windows would turn a 0x0A byte into two bytes
    // and damage the encoded record.
    std::ofstream(dir / "foreign.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(foreignBytes.data()),
               static_cast<std::streamsize>(foreignBytes.size()));
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    // The braces are left out so that a case can either close the object as it is or add a member
    // first, as the "Gems" case does.
    const std::string full =
        R"("NoviceGuide":1,"Gold":0,"Level":20001,"AdCount":[],"newEquipCount":[])";
    // Items are counted from 0, so 2.5 in [1,2.5] is item 1. 4294967296 is 2^32, one more than 32
    // bits can hold. Columns count from 1: in the 1e999 case the opening brace is column 1 and the
    // number starts at column 25.
    const std::vector<Case> cases = {
        {{"write", File("a.txt")}, "{\"Gold\": ", "not valid JSON"},
        {{"write", File("a.txt")},
         R"({"Gold":0,"Level":20001,"AdCount":[],"newEquipCount":[]})",
         "missing member \"NoviceGuide\""},
        {{"write", File("a.txt")}, "{" + full + ",\"Gems\":3}", "unknown member \"Gems\""},
        {{"write", File("a.txt")},
         R"({"NoviceGuide":1,"Gold":"lots","Level":20001,"AdCount":[],"newEquipCount":[]})",
         "member \"Gold\" must be a whole number"},
        {{"write", File("a.txt")},
         R"({"NoviceGuide":1,"Gold":0,"Level":20001,"AdCount":[1,2.5],"newEquipCount":[]})",
         "member \"AdCount\" item 1"},
        {{"write", File("a.txt")},
         R"({"NoviceGuide":1,"Gold":4294967296,"Level":20001,"AdCount":[],"newEquipCount":[]})",
         "within 32 bits"},
        {{"write", File("a.txt")},
         R"({"NoviceGuide":1,"Gold":1e999,"Level":20001,"AdCount":[],"newEquipCount":[]})",
         "Gold (line 1, column 25): the number 1e999 is out of range"},
        {{"write", File("no-such-folder/a.txt")},
         "{" + full + "}",
         "the folder " + (dir / "no-such-folder").string() + " does not exist"},
        {{"show", File("missing.txt")}, "", "cannot read"},
        {{"show", File("foreign.txt")}, "", "the saved object is a Game\\xFF\\xFEData"},
        {{"show", File("garbage.txt")}, "", "does not start with a serialization header"},
        {{"show"}, "", "usage: gearduel-save"},
        {{"frobnicate", File("a.txt")}, "", "usage: gearduel-save"},
    };
    // A refusal means exit code 1 together with the message somewhere in the output, so text
    // around the message may change freely.
    for (const Case& c : cases) {
        const gdtest::ToolResult r = Tool(c.args, c.input);
        const std::string call = ::testing::PrintToString(c.args) + " " + c.input;
        EXPECT_EQ(r.exitCode, 1) << call;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << call << ": " << r.output;
    }
    // Checked after the loop because the refused writes share a.txt: a file left behind by one of
    // them, even an empty one, fails here.
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

}  // namespace
