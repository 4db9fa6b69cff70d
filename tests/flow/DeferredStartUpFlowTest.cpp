// The launch as gearduel runs it, with a display: the work that start-up leaves to the loading
// screen (the audio output, the haptic device, the home screen's base skeletons) waits until
// the loading screen has been drawn, and is all done by the time the home screen opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataConfig.h"
#include "equipment/CosPlayComponent.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UILoadingPanel.h"
#include "platform/assets/ContentPaths.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StartupWork.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "support/GameLaunch.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

const std::string kFrontBase =
    "Bundle/Spine/front_spine_moster_1/front_spine_moster_1_SkeletonData.asset";
const std::string kSideBase =
    "Bundle/Spine/side_spine_moster_1/side_spine_moster_1_SkeletonData.asset";

int Lines(const GameLaunch& game, const std::string& text) {
    int n = 0;
    for (const std::string& line : game.log->Texts()) n += line == text;
    return n;
}

// Notes, as the display logs its first frame with content, what was still queued and whether
// the loading screen was open.
class FirstPicture : public gd::ILogSink {
  public:
    void Write(const gd::LogLine& line) override {
        if (seen || line.text != "display: first frame with content") return;
        seen = true;
        pending = gd::StartupWork::pending();
        auto* ui = LW::GameEntity::UI();
        loadingOpen = ui && ui->Get<LW::UILoadingPanel>() != nullptr;
    }
    bool seen = false, loadingOpen = false;
    int pending = -1;
};

TEST(DeferredStartUp, RunsAfterTheLoadingScreensFirstFrameAndIsDoneBeforeTheHomeScreen) {
    TempDir shots{"gd-deferred"};
    LaunchOptions options;
    options.seed = 7;
    options.language = gd::SystemLanguage::English;
    options.screenshots = shots.str();  // a display, which logs its first frame with content
    GameLaunch game{options};
    auto first = std::make_shared<FirstPicture>();
    gd::Debug::AddSink(first);
    game.Launch();
    const int queued = gd::StartupWork::pending();
    EXPECT_EQ(queued, 4) << "the audio output, the haptic device and two base skeletons";
    auto* cosPlay = LW::GameComponent::GetComponent<LW::CosPlayComponent>();
    ASSERT_NE(cosPlay, nullptr);
    EXPECT_TRUE(cosPlay->sleepSpine.empty());

    int homeFrame = -1, pendingAtHome = -1;
    std::vector<int> ranAt;  // the frames in which a piece ran
    int before = queued;
    for (int frame = 0; frame < 600 && homeFrame < 0; ++frame) {
        game.Frames(1);
        if (gd::StartupWork::pending() < before) ranAt.push_back(frame);
        before = gd::StartupWork::pending();
        if (game.ui()->Get<LW::UIPlayerModelInfoPanel>()) {
            homeFrame = frame;
            pendingAtHome = before;
        }
    }
    gd::Debug::RemoveSink(first);
    ASSERT_TRUE(first->seen) << "nothing was ever drawn";
    ASSERT_GE(homeFrame, 0) << "the home screen never opened";
    EXPECT_TRUE(first->loadingOpen) << "the first picture is the loading screen's";
    EXPECT_EQ(first->pending, queued) << "nothing deferred ran before the first picture";
    EXPECT_EQ(pendingAtHome, 0);
    // Spread over the loading screen's frames, a piece a frame.
    ASSERT_EQ(ranAt.size(), static_cast<size_t>(queued));
    for (size_t i = 1; i < ranAt.size(); ++i) EXPECT_EQ(ranAt[i], ranAt[i - 1] + 1);
    // What it stood for was done: the base skeletons cached (each read once) and the output
    // opened, before the home screen asked for them.
    const auto& base = cosPlay->sleepSpine[LW::DataConfig::Game_Player_ID];
    EXPECT_EQ(base.count("front_spine_moster_1"), 1u);
    EXPECT_EQ(base.count("side_spine_moster_1"), 1u);
    EXPECT_EQ(Lines(game, kFrontBase), 1);
    EXPECT_EQ(Lines(game, kSideBase), 1);
    EXPECT_TRUE(game.Logged("audio: virtual clock: running silent"));
}

// Content still on its way (the browser's second pack): the loading screen shows and stays, the
// work it defers waits too, and the game goes on once the content is in.
TEST(DeferredStartUp, TheLoadingScreenWaitsForContentStillOnItsWay) {
    TempDir shots{"gd-arriving"};
    LaunchOptions options;
    options.seed = 7;
    options.language = gd::SystemLanguage::English;
    options.screenshots = shots.str();
    GameLaunch game{options};
    auto first = std::make_shared<FirstPicture>();
    gd::Debug::AddSink(first);
    gd::ContentPaths::arrived(false);
    game.Launch();
    const int queued = gd::StartupWork::pending();
    game.Frames(240);  // eight seconds, longer than the whole load takes
    const bool loading = game.ui()->Get<LW::UILoadingPanel>() != nullptr;
    const bool home = game.ui()->Get<LW::UIPlayerModelInfoPanel>() != nullptr;
    const int pendingWhileArriving = gd::StartupWork::pending();
    gd::ContentPaths::arrived(true);
    int homeFrame = -1;
    for (int frame = 0; frame < 600 && homeFrame < 0; ++frame) {
        game.Frames(1);
        if (game.ui()->Get<LW::UIPlayerModelInfoPanel>()) homeFrame = frame;
    }
    gd::Debug::RemoveSink(first);
    EXPECT_TRUE(first->seen && first->loadingOpen) << "the loading screen is drawn without it";
    EXPECT_TRUE(loading) << "the loading screen stays up while content is on its way";
    EXPECT_FALSE(home);
    EXPECT_EQ(pendingWhileArriving, queued) << "the deferred work waits for the content too";
    ASSERT_GE(homeFrame, 0) << "the home screen never opened once the content was in";
    EXPECT_EQ(gd::StartupWork::pending(), 0);
    EXPECT_EQ(Lines(game, kFrontBase), 1);
}

}  // namespace
}  // namespace gdtest
