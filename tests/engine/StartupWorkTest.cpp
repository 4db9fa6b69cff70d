// The queue of start-up work that the first frame does not need.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/StartupWork.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class StartupWorkTest : public EngineTest {
  protected:
    StartupWorkTest() { gd::StartupWork::Clear(); }
    ~StartupWorkTest() override { gd::StartupWork::Clear(); }
    std::string ran;
};

// In order, a piece at a time; Finish runs the rest, pieces queued meanwhile included.
TEST_F(StartupWorkTest, RunsInOrderAndFinishLeavesNothingQueued) {
    gd::StartupWork::Defer("a", [&] { ran += "a"; });
    gd::StartupWork::Defer("b", [&] {
        ran += "b";
        gd::StartupWork::Defer("d", [&] { ran += "d"; });
    });
    gd::StartupWork::Defer("c", [&] { ran += "c"; });
    EXPECT_EQ(gd::StartupWork::pending(), 3);
    EXPECT_TRUE(gd::StartupWork::RunNext());
    EXPECT_EQ(ran, "a");
    EXPECT_EQ(gd::StartupWork::done(), 1);
    gd::StartupWork::Finish();
    EXPECT_EQ(ran, "abcd");
    EXPECT_EQ(gd::StartupWork::pending(), 0);
    EXPECT_FALSE(gd::StartupWork::RunNext());
}

// A piece that throws is logged by name and the queue goes on with the next.
TEST_F(StartupWorkTest, APieceThatThrowsIsLoggedAndTheRestStillRun) {
    gd::StartupWork::Defer("skeleton x", [] { throw std::runtime_error("bad file"); });
    gd::StartupWork::Defer("after", [&] { ran += "after"; });
    gd::StartupWork::Finish();
    EXPECT_TRUE(Logged("exception in start-up work (skeleton x): bad file"));
    EXPECT_EQ(ran, "after");
}

}  // namespace
}  // namespace gdtest
