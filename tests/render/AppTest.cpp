// gearduel itself, headless: the screenshot options write what they promise, and bad values
// are refused before anything runs.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RenderSupport.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// The game's program sits beside the test programs.
fs::path Program() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "gearduel";
}

int RunGame(const std::string& args, const fs::path& log) {
    const std::string cmd =
        "'" + Program().string() + "' " + args + " > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(Program()))
            GTEST_SKIP() << "no " << Program() << " (build the gearduel target)";
        dir = fs::temp_directory_path() / ("gd_app_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(AppTest, HeadlessRunWritesTheLastFrameAndPeriodicFrames) {
    const fs::path shot = dir / "last.png", every = dir / "every";
    const int status = RunGame("--headless --frames 12 --data-dir '" + (dir / "data").string() +
                                   "' --screenshot '" + shot.string() + "' --screenshot-every 5 '" +
                                   every.string() + "'",
                               dir / "log.txt");
    ASSERT_EQ(status, 0) << std::ifstream(dir / "log.txt").rdbuf();
    gd::SurfacePtr png(IMG_Load(shot.string().c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 1280);
    EXPECT_TRUE(fs::exists(every / "frame_000005.png"));
    EXPECT_TRUE(fs::exists(every / "frame_000010.png"));
    EXPECT_FALSE(fs::exists(every / "frame_000015.png"));
}

TEST_F(AppTest, SizeOptionSetsTheOffscreenSurface) {
    const fs::path shot = dir / "small.png";
    const int status =
        RunGame("--headless --frames 3 --size 540x960 --data-dir '" + (dir / "data").string() +
                    "' --screenshot '" + shot.string() + "'",
                dir / "log.txt");
    ASSERT_EQ(status, 0) << std::ifstream(dir / "log.txt").rdbuf();
    gd::SurfacePtr png(IMG_Load(shot.string().c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
}

TEST_F(AppTest, BadScreenshotOptionsAreRefused) {
    for (const char* args :
         {"--headless --screenshot-every 0 d", "--headless --screenshot-every x d",
          "--headless --screenshot-every 3", "--headless --screenshot"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunGame(args, dir / "log.txt"), 2);
        std::ifstream in(dir / "log.txt");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("--screenshot"), std::string::npos) << text;
    }
    for (const char* args : {"--headless --size 540", "--headless --size 0x960",
                             "--headless --size 540x", "--headless --size ax960",
                             "--headless --size 540x960x2", "--headless --size 99999x960"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunGame(args, dir / "log.txt"), 2);
        std::ifstream in(dir / "log.txt");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("--size"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace rendertest
