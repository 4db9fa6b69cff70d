// What a played battle's pictures hold in memory, through the real screens drawn at the window's
// size (540x960, the software renderer's resampled copies) and played by the bot: the battle's
// held pictures are decoded as it starts and nothing is decoded during its blows; they are let
// go before the result screen's pictures are loaded; a screen that was left takes its copies
// with it.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "platform/render/Display.h"
#include "platform/render/TextureCache.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIGameOverPanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "support/GameLaunch.h"

namespace gdtest {
namespace {

constexpr const char* kHomeBackground = "Bundle/UI/bg/bg_home.png";
constexpr const char* kBattleBackground = "Bundle/UI/bg/bg_battle.png";

LW::UIComponent* Ui() {
    return LW::GameEntity::UI();
}

TEST(BattlePictures, HeldThroughTheBlowsLetGoBeforeTheResultAndGoneWithTheirScreens) {
    GameLaunch game;
    game.Launch();
    gd::DisplaySettings settings;
    settings.headless = true;
    settings.width = 540;
    settings.height = 960;
    std::string error;
    auto display = gd::Display::Open(settings, error);
    ASSERT_TRUE(display) << error;
    display->Attach(game.host().engine());
    gd::TextureCache& cache = display->renderer().textures();
    app::AutoplaySettings bot;
    bot.miss = 0;
    app::Autoplay autoplay(game.host().engine(), bot, [](const std::string&) {});

    // Into the battle (the bot follows the first-run guide and wears its gear on the way).
    LW::UIBattleScenePanel* battle = nullptr;
    ASSERT_TRUE(game.Until([&] { return (battle = Ui()->Get<LW::UIBattleScenePanel>()); }, 180));
    EXPECT_GT(cache.held(), 10u) << "its fighters' parts, effects, bars and duel widget";
    ASSERT_TRUE(game.Until([&] { return battle->player->IsAttack; }, 30)) << "the blows begin";
    // The background is drawn at one size from the first frame: its copy is all that is kept.
    EXPECT_EQ(cache.copiesOf(kBattleBackground), 1u);
    EXPECT_FALSE(cache.FullSizeKept(kBattleBackground));
    EXPECT_EQ(cache.copiesOf(kHomeBackground), 0u) << "the home screen was left";

    // The blows, to a death: nothing decoded. Then the result screen, whose banner is loaded
    // once the battle holds nothing any more.
    const size_t decodes = cache.decodes();
    size_t duringBlows = decodes, heldAtBanner = 0;
    bool banner = false;
    auto bannerLoaded = [&] {
        return cache.IsLoaded("Bundle/UI/result/banner_victory.png") ||
               cache.IsLoaded("Bundle/UI/result/banner_defeat.png");
    };
    ASSERT_FALSE(bannerLoaded());
    ASSERT_TRUE(game.Until(
        [&] {
            if (!battle->tempActor) duringBlows = cache.decodes();
            if (!banner && bannerLoaded()) {
                banner = true;
                heldAtBanner = cache.held();
            }
            return banner && Ui()->Get<LW::UIGameOverPanel>() != nullptr;
        },
        120));
    EXPECT_EQ(duringBlows, decodes) << (duringBlows - decodes) << " pictures decoded in blows";
    EXPECT_EQ(heldAtBanner, 0u);

    // Home again: a moment later nothing of the battle's background is left.
    ASSERT_TRUE(game.Until([&] { return Ui()->Get<LW::UIBattleScenePanel>() == nullptr; }, 60));
    EXPECT_GT(cache.copiesOf(kHomeBackground), 0u);
    game.Advance(2);
    EXPECT_EQ(cache.copiesOf(kBattleBackground), 0u);
    EXPECT_FALSE(cache.FullSizeKept(kBattleBackground));
    display->Detach();
}

}  // namespace
}  // namespace gdtest
