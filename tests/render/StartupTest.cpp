// The window's first frames: nothing is presented until there is something to show, and the
// frames before that are not paced.
#include <gtest/gtest.h>

#include "RenderSupport.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "support/CountingClock.h"

namespace rendertest {
namespace {

TEST(Startup, NoBlankFrameIsPresentedOrPacedBeforeTheFirstPicture) {
    auto owned = std::make_unique<gdtest::CountingClock>();
    gdtest::CountingClock* clock = owned.get();
    gd::Engine engine(std::move(owned));
    gd::DisplaySettings s;  // a window (SDL's dummy video driver in tests)
    std::string error;
    auto display = gd::Display::Open(s, error);
    ASSERT_TRUE(display) << error;
    display->Attach(engine);
    bool loaded = false;
    const int source = gd::DrawSources::Add(0, [&](gd::DrawList& out) {
        if (!loaded) return;
        gd::DrawCommand& c = out.Add();
        c.vertices = {{{0, 0}, {0, 0}, gd::Color::white()},
                      {{100, 0}, {1, 0}, gd::Color::white()},
                      {{100, 100}, {1, 1}, gd::Color::white()}};
        c.indices = {0, 1, 2};
    });
    for (int i = 0; i < 4; ++i) engine.Frame();  // loading: nothing to draw yet
    EXPECT_EQ(display->framesPresented(), 0);
    EXPECT_EQ(clock->waits, 0);
    loaded = true;
    engine.Frame();
    EXPECT_EQ(display->framesPresented(), 1);
    EXPECT_EQ(clock->waits, 1);  // from the first picture on, frames are paced
    loaded = false;              // an empty frame after that is a frame like any other
    engine.Frame();
    EXPECT_EQ(display->framesPresented(), 2);
    EXPECT_EQ(clock->waits, 2);
    gd::DrawSources::Remove(source);
    display->Detach();
}

// A start whose content never draws anything is paced again after a while instead of spinning.
TEST(Startup, AStartThatNeverDrawsIsPacedAgain) {
    auto owned = std::make_unique<gdtest::CountingClock>();
    gdtest::CountingClock* clock = owned.get();
    gd::Engine engine(std::move(owned));
    gd::DisplaySettings s;
    std::string error;
    auto display = gd::Display::Open(s, error);
    ASSERT_TRUE(display) << error;
    display->Attach(engine);
    for (int i = 0; i < gd::Display::kUnpacedFrames; ++i) engine.Frame();
    EXPECT_EQ(clock->waits, 0);
    for (int i = 0; i < 5; ++i) engine.Frame();
    EXPECT_EQ(clock->waits, 5);
    EXPECT_EQ(display->framesPresented(), 0);
    display->Detach();
}

}  // namespace
}  // namespace rendertest
