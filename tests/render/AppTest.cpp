// gearduel itself, headless: the screenshot options write what they promise, and bad values
// are refused before anything runs.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderSupport.h"
#include "support/TempDir.h"
#include "support/Tools.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// The game's program sits beside the test programs.
fs::path Program() {
    return gdtest::BuiltProgram("gearduel");
}

// The program's path goes ahead of the options, so a test lists nothing but the options it is
// about.
gdtest::ToolResult RunGame(const std::vector<std::string>& args) {
    return gdtest::RunTool({Program(), args});
}

class AppTest : public ::testing::Test {
  protected:
    // A skip raised in SetUp keeps the test body from running, so a tree without the game built
    // reports these tests as skipped rather than failed.
    void SetUp() override {
        if (!fs::exists(Program()))
            GTEST_SKIP() << "no " << Program() << " (build the gearduel target)";
    }
    // googletest makes a new fixture for each test, so no test sees another's screenshots or game
    // data.
    gdtest::TempDir dir{"gd_app"};
};

TEST_F(AppTest, HeadlessRunWritesTheLastFrameAndPeriodicFrames) {
    const fs::path shot = dir / "last.png", every = dir / "every";
    // Twelve frames with a picture every 5 must give frames 5 and 10. Frame 15 lies past the end
    // of the run, so its file must not exist.
    const gdtest::ToolResult run =
        RunGame({"--headless", "--frames", "12", "--data-dir", dir / "data", "--screenshot", shot,
                 "--screenshot-every", "5", every});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    gd::SurfacePtr png(IMG_Load(shot.string().c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    // No --size is given here, so this is the default surface.
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 1280);
    EXPECT_TRUE(fs::exists(every / "frame_000005.png"));
    EXPECT_TRUE(fs::exists(every / "frame_000010.png"));
    EXPECT_FALSE(fs::exists(every / "frame_000015.png"));
}

TEST_F(AppTest, SizeOptionSetsTheOffscreenSurface) {
    const fs::path shot = dir / "small.png";
    const gdtest::ToolResult run = RunGame({"--headless", "--frames", "3", "--size", "540x960",
                                            "--data-dir", dir / "data", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    gd::SurfacePtr png(IMG_Load(shot.string().c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
}

TEST_F(AppTest, BadScreenshotOptionsAreRefused) {
    // One refused command line. In the cases that stop short, such as --screenshot with nothing
    // after it, the option under test must stay last, or a later argument would be taken as its
    // value.
    struct Bad {
        std::vector<std::string> args;
        const char* named;  // the option the refusal names
    };
    const std::vector<Bad> bad = {
        {{"--screenshot-every", "0", "d"}, "--screenshot"},
        {{"--screenshot-every", "x", "d"}, "--screenshot"},
        {{"--screenshot-every", "3"}, "--screenshot"},
        {{"--screenshot"}, "--screenshot"},
        {{"--size", "540"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "540x"}, "--size"},
        {{"--size", "ax960"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size", "99999x960"}, "--size"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(::testing::PrintToString(b.args));
        std::vector<std::string> args = b.args;
        // Inserted at the front for that reason, and into a copy because the table is const.
        args.insert(args.begin(), "--headless");
        const gdtest::ToolResult run = RunGame(args);
        // Refusal means exit code 2 and output that names the option. Both are EXPECT checks, so
        // one failing row does not hide the rows after it.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(b.named), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace rendertest
