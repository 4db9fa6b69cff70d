// The adverts as a player meets them, on the headless host with the desktop advertising
// simulator: the interstitial before a battle from level 4 on, rewarded adverts that unlock a
// piece of gear, and the banner strip at the bottom of the screen.
//
// GD_FLOW_SHOTS=DIR writes a screenshot of the banner into DIR.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/DataComponent.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "framework/util/Util.h"
#include "platform/ads/AdsSimulator.h"
#include "platform/analytics/Analytics.h"
#include "platform/render/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerScript.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "services/UIOpenScreenAdvertisingPanel.h"
#include "support/GameLaunch.h"

namespace gdtest {
namespace {

namespace fs = std::filesystem;

class AdvertFlow : public ::testing::Test {
  protected:
    AdvertFlow() {
        game.Launch();
        LW::GameEntity::Data()->mDataGame.NoviceGuide = 1;
        LW::GameEntity::Data()->mDataGame.Level = 20004;
        Until([] {
            auto* g = LW::GameEntity::Google();
            return g && g->interstitial && LW::GameEntity::UI()->Get<LW::UIPlayerModelInfoPanel>();
        });
    }

    // Every placement fills, quickly; overlays stay up 2 s.
    static LaunchOptions Options() {
        LaunchOptions options;
        nlohmann::json sim = nlohmann::json::object();
        for (const char* id : {"*", "banner-main", "banner-backup", "reward-main", "reward-backup",
                               "interaction-main", "interaction-backup"})
            sim[id] = {{"latency", 0.3}, {"fill_rate", 1.0}, {"countdown", 2}};
        options.settings = {{"ads_simulator", sim}};
        options.advertSimulator = true;
        return options;
    }

    // Frames (letting the simulator's thread deliver) until `done`, at most `seconds` of game
    // time.
    bool Until(const std::function<bool()>& done, double seconds = 15) {
        return game.Until(done, seconds, std::chrono::microseconds(300));
    }
    void Frames(int n) { game.Frames(n); }
    void Advance(double seconds) { game.Advance(seconds); }
    bool Logged(const std::string& fragment) const { return game.Logged(fragment); }
    LW::UIComponent* ui() { return LW::GameEntity::UI(); }

    GameLaunch game{Options()};
    std::shared_ptr<gd::CaptureLogSink>& log = game.log;
    std::shared_ptr<gd::AdsSimulator>& simulator = game.simulator;
};

TEST_F(AdvertFlow, AStartAtLevelFourShowsAnInterstitialAndTheBattleBeginsAfterIt) {
    ASSERT_TRUE(Until([&] { return Logged("BCacheSucc-> slotId:Interaction"); }));
    auto* home = ui()->Get<LW::UIPlayerModelInfoPanel>();
    home->OpenGame();
    ASSERT_TRUE(Until([&] { return simulator->overlay().has_value(); }, 2));
    EXPECT_FALSE(simulator->overlay()->rewarded);
    EXPECT_TRUE(Logged("显示广告"));
    EXPECT_EQ(ui()->Get<LW::UIBattleScenePanel>(), nullptr) << "the battle waits for the advert";
    ASSERT_TRUE(Until([&] { return ui()->Get<LW::UIBattleScenePanel>() != nullptr; }, 6));
    EXPECT_FALSE(simulator->overlay().has_value());
    EXPECT_TRUE(Logged("插页广告播放完毕"));
    EXPECT_TRUE(Logged("BAdImp-> slotId:Interaction adId:interaction-"));
    // The overlay took the player out of the game and back: the advert's absence, not a return
    // to greet with the promotion.
    EXPECT_FALSE(LW::Utils::AdPause());
    EXPECT_EQ(ui()->Get<LW::UIOpenScreenAdvertisingPanel>(), nullptr);
}

TEST_F(AdvertFlow, APieceThatOwesTwoAdvertsIsUnlockedByWatchingThem) {
    auto* home = ui()->Get<LW::UIPlayerModelInfoPanel>();
    auto* board = home->GetComponentInChildren<LW::EquipMent>();
    ASSERT_NE(board, nullptr);
    LW::Equip* piece = nullptr;
    for (auto& cell : board->EquipList)
        if (cell && cell->equip && cell->equip->AdCount() == 2) piece = cell->equip.get();
    ASSERT_NE(piece, nullptr) << "the board has a piece that owes two adverts at level 4";
    gd::Ref<LW::Equip> ref(piece);
    EXPECT_FALSE(home->start_Btn->interactable());
    for (int watched = 1; watched <= 2; ++watched) {
        SCOPED_TRACE(watched);
        ASSERT_TRUE(Until([&] { return Logged("BCacheSucc-> slotId:Reward"); }));
        log->Clear();
        piece->PitchOn();  // selects it
        piece->PitchOn();  // the second tap asks for the advert
        ASSERT_TRUE(Until([&] { return simulator->overlay().has_value(); }, 2));
        EXPECT_TRUE(simulator->overlay()->rewarded);
        ASSERT_TRUE(Until([&] { return Logged("触发广告"); }, 6));
        EXPECT_EQ(piece->AdNumber(), watched);
    }
    Frames(2);
    EXPECT_FALSE(piece->gameObject()->activeSelf()) << "worn once unlocked";
    EXPECT_TRUE(home->start_Btn->interactable());
}

TEST_F(AdvertFlow, TheBannerIsDrawnAtTheBottomOfTheScreen) {
    ASSERT_TRUE(Until([&] { return !simulator->visibleBanners().empty(); }));
    std::string error;
    gd::DisplaySettings settings;
    settings.headless = true;
    auto display = gd::Display::Open(settings, error);
    ASSERT_TRUE(display) << error;
    display->Attach(game.host().engine());
    Advance(2);  // the loading screen is gone
    gd::SurfacePtr shot = display->Capture();
    ASSERT_TRUE(shot);
    if (const char* dir = std::getenv("GD_FLOW_SHOTS"))
        display->SaveScreenshot((fs::path(dir) / "banner.png").string());
    // The strip's colour across the bottom rows, and not in the middle of the screen.
    auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
        std::uint32_t value = 0;
        std::memcpy(&value, row + x * shot->format->BytesPerPixel, shot->format->BytesPerPixel);
        std::uint8_t r, g, b;
        SDL_GetRGB(value, shot->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    const auto left = pixel(10, shot->h - 20), right = pixel(shot->w - 10, shot->h - 20);
    EXPECT_EQ(left, right) << "one strip across the whole width";
    EXPECT_NE(pixel(10, shot->h / 2), left);
    display->Detach();
}

}  // namespace
}  // namespace gdtest
