// A whole first run on the headless host, as a player would go through it: the launch with the
// guide and the introduction story, the first piece dragged onto the model, the start, the
// pre-battle story, the exchange of blows with the duel tapped inside its window, the result
// screen and the way home; then a second launch on the same data folder.
//
// GD_FLOW_SHOTS=DIR writes a screenshot of each stage into DIR.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "battle/FsmState.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "data/DataComponent.h"
#include "data/DataConfig.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UILoadingPanel.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"
#include "screens/UIGuidePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "support/GameLaunch.h"

namespace gdtest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The game as gearduel launches it; a second launch gets a new host on the same data folder.
class FirstRun : public ::testing::Test {
  protected:
    FirstRun() { game.Launch(); }

    static LaunchOptions Options() {
        LaunchOptions options;
        options.seed = 7;
        options.language = gd::SystemLanguage::English;
        if (const char* dir = std::getenv("GD_FLOW_SHOTS")) options.screenshots = dir;
        return options;
    }
    void Shot(const std::string& name) { game.Shot(name); }
    void Frames(int n) { game.Frames(n); }
    void Advance(double s) { game.Advance(s); }
    bool Until(const std::function<bool()>& done, double seconds) {
        return game.Until(done, seconds);
    }
    LW::UIComponent* ui() const { return LW::GameEntity::UI(); }
    bool Logged(const std::string& s) const { return game.Logged(s); }
    // Taps through the open dialogue to its end; the number of lines it had.
    int ReadDialogue() {
        auto* dialog = ui()->Get<LW::UIDialogSystemPanel>();
        if (!dialog) return 0;
        const int lines = static_cast<int>(dialog->contants.size());
        for (int i = 0; i < 2 * lines + 2 && ui()->Get<LW::UIDialogSystemPanel>(); ++i) {
            gd::pointer::Tap(game.host(), "DialogBtn");
            Frames(1);
        }
        return lines;
    }
    // The game's own events, without the advert reports.
    std::vector<gd::RecordingAnalytics::Event> GameEvents() const {
        std::vector<gd::RecordingAnalytics::Event> out;
        static const std::set<std::string> own = {"loadgame", "intergame", "Equip", "StartLevel",
                                                  "EndLevel"};
        for (const auto& e : game.analytics->events)
            if (own.count(e.name)) out.push_back(e);
        return out;
    }
    std::optional<LW::GameData> Saved() { return game.Saved(); }

    GameLaunch game{Options()};
};

TEST_F(FirstRun, FromTheFirstLaunchThroughOneBattleAndBackHomeThenARestart) {
    // --- first launch: no save, the guide and the introduction story over the home screen
    // The loading screen stays up half a second over the story and takes the taps meant for it
    // until it is gone, as a player would see it.
    ASSERT_TRUE(Until(
        [&] {
            return ui()->Get<LW::UIDialogSystemPanel>() && ui()->Get<LW::UIGuidePanel>() &&
                   !ui()->Get<LW::UILoadingPanel>();
        },
        10));
    EXPECT_TRUE(Logged("第一次进入游戏，初始化数据!"));
    EXPECT_TRUE(Logged("首次进入游戏! 冷启动"));
    EXPECT_FALSE(Saved());
    auto* home = ui()->Get<LW::UIPlayerModelInfoPanel>();
    ASSERT_NE(home, nullptr);
    auto* intro = ui()->Get<LW::UIDialogSystemPanel>();
    EXPECT_EQ(intro->storyType, 40001);
    EXPECT_EQ(intro->levelID, 1);
    Frames(2);
    Shot("intro_story");
    EXPECT_EQ(ReadDialogue(), 4);
    EXPECT_EQ(ui()->Get<LW::UIDialogSystemPanel>(), nullptr);

    // --- guide step 0: the hand moves from the first cell to the model, the overlay is clear
    auto* guide = ui()->Get<LW::UIGuidePanel>();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(Until([&] { return guide->Hand && guide->Hand->gameObject()->activeSelf(); }, 3));
    auto* overlay = guide->GetComponent<gd::Image>();
    EXPECT_EQ(overlay->color().a, 0.0f);
    // The overlay lies over the home screen.
    EXPECT_EQ(guide->transform()->parent(), home->transform()->parent());
    EXPECT_GT(guide->transform()->GetSiblingIndex(), home->transform()->GetSiblingIndex());
    Advance(1);
    Shot("guide_step0");

    auto* board = home->GetObj<LW::EquipMent>("equipment_Content");
    ASSERT_NE(board, nullptr);
    gd::Transform* first = board->equipStart();
    ASSERT_NE(first, nullptr);
    LW::Equip* piece = first->gameObject()->GetComponentInChildren<LW::Lattice>(true)->equip.get();
    ASSERT_NE(piece, nullptr);
    const int pieceId = piece->ID();
    ASSERT_TRUE(gd::pointer::Drag(game.host(), piece->equipUI->gameObject(),
                                  gd::GameObject::Find("role_Model")));
    Frames(2);

    // --- guide step 1: the hand hides, the overlay dims
    EXPECT_FALSE(guide->Hand->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(overlay->color().a, 0.5f);
    Shot("guide_step1");
    EXPECT_FALSE(Saved());

    // --- start: the guide is done and saved at once; the battle screen opens
    ASSERT_TRUE(gd::pointer::Tap(game.host(), "start_Btn"));
    ASSERT_TRUE(Until([&] { return ui()->Get<LW::UIBattleScenePanel>() != nullptr; }, 3));
    EXPECT_EQ(ui()->Get<LW::UIGuidePanel>(), nullptr);
    EXPECT_TRUE(Logged("新手引导完成!"));
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->NoviceGuide, 1);
    EXPECT_EQ(saved->Level, 20001);

    // --- the pre-battle story, then both fighters taunt
    auto* battle = ui()->Get<LW::UIBattleScenePanel>();
    ASSERT_TRUE(Until([&] { return ui()->Get<LW::UIDialogSystemPanel>() != nullptr; }, 2));
    EXPECT_EQ(ui()->Get<LW::UIDialogSystemPanel>()->storyType, 40003);
    Frames(3);
    Shot("battle_story");
    LW::Player* player = battle->player.get();
    LW::Monster* monster = battle->monster.get();
    ASSERT_TRUE(player && monster);
    EXPECT_EQ(battle->equipID.size(), 1u);
    EXPECT_EQ(ReadDialogue(), 3);
    EXPECT_TRUE(player->FSM.CheckState(static_cast<int>(LW::FsmState::Taunt)));
    EXPECT_TRUE(monster->FSM.CheckState(static_cast<int>(LW::FsmState::Taunt)));
    Advance(2);
    Shot("countdown");

    // --- the exchange; the duel is tapped inside its window, which ends in the final blow
    std::set<int> playerStates;
    LW::VsBattle* duel = player->vsBattle.get();
    ASSERT_NE(duel, nullptr);
    bool shotExchange = false;
    ASSERT_TRUE(Until(
        [&] {
            if (auto* s = player->FSM.CurState()) playerStates.insert(s->ID());
            if (!shotExchange && battle->xuetiao_red_right->fillAmount() < 1) {
                shotExchange = true;
                Frames(4);
                Shot("exchange");
            }
            return duel->gameObject()->activeInHierarchy();
        },
        90));
    Frames(2);
    Shot("duel");
    ASSERT_TRUE(Until(
        [&] {
            const float v = duel->slider->value();
            return v > duel->failureRange + 0.04f && v < duel->successRange - 0.04f;
        },
        4));
    ASSERT_TRUE(gd::pointer::Tap(game.host(), duel->gameObject()));
    // The duel answers half a second after the tap.
    EXPECT_TRUE(Until(
        [&] { return player->FSM.CheckState(static_cast<int>(LW::FsmState::Finalblow)); }, 1));
    EXPECT_TRUE(Logged("成功!"));
    Frames(8);
    Shot("finalblow");
    EXPECT_TRUE(playerStates.count(static_cast<int>(LW::FsmState::Attack)));

    // --- the result screen with the award, 1.5 s after the death and the advert step
    ASSERT_TRUE(Until([&] { return ui()->Get<LW::UIGameOverPanel>() != nullptr; }, 20));
    auto* result = ui()->Get<LW::UIGameOverPanel>();
    Advance(1.6);
    Shot("result");
    EXPECT_TRUE(result->win_tog->isOn());
    const LW::monsterData* row = LW::GameEntity::Data()->MonsterData.Find(20001);
    ASSERT_NE(row, nullptr);
    if (row->get_res_id != 0) {
        EXPECT_TRUE(result->equip->gameObject()->activeSelf());
        EXPECT_EQ(result->equip->sprite(),
                  "Bundle/Equip/" + LW::GameEntity::Data()->ResData.Find(row->get_res_id)->icon_na +
                      ".png");
    }

    // --- home: the level advances and is saved, the post-battle story is asked for, the home
    // screen is back, and the battle and result screens go 0.5 s later
    ASSERT_TRUE(gd::pointer::Tap(game.host(), "home_btn"));
    saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, 20002);
    ASSERT_TRUE(Until([&] { return ui()->Get<LW::UIDialogSystemPanel>() != nullptr; }, 1));
    EXPECT_EQ(ui()->Get<LW::UIDialogSystemPanel>()->storyType, 40002);
    EXPECT_EQ(ui()->Get<LW::UIDialogSystemPanel>()->levelID, 2);
    EXPECT_NE(ui()->Get<LW::UIPlayerModelInfoPanel>(), nullptr);
    EXPECT_NE(ui()->Get<LW::UIBattleScenePanel>(), nullptr);
    Advance(0.3);
    EXPECT_NE(ui()->Get<LW::UIGameOverPanel>(), nullptr);
    Advance(0.3);
    EXPECT_EQ(ui()->Get<LW::UIGameOverPanel>(), nullptr);
    EXPECT_EQ(ui()->Get<LW::UIBattleScenePanel>(), nullptr);
    Frames(3);
    Shot("home_again");
    ReadDialogue();

    // --- what left the game, in order
    const std::string id = std::to_string(pieceId);
    auto events = GameEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].name, "loadgame");
    EXPECT_EQ(events[1].name, "intergame");
    EXPECT_EQ(events[2].name, "Equip");
    EXPECT_THAT(events[2].parameters, ElementsAre(Pair("levelid", "20001"), Pair("equipid", id)));
    EXPECT_EQ(events[3].name, "StartLevel");
    // The piece is reported in its part's place: head, body, arm, leg.
    const std::string part = LW::GameEntity::Data()->ResData.Find(pieceId)->spine_act;
    auto at = [&](const char* p) { return part == p ? id : std::string("0"); };
    EXPECT_THAT(events[3].parameters,
                ElementsAre(Pair("level", "20001"), Pair("equipid_1", at("head")),
                            Pair("equipid_2", at("body")), Pair("equipid_3", at("arm")),
                            Pair("equipid_4", at("leg"))));
    EXPECT_EQ(events[4].name, "EndLevel");
    EXPECT_THAT(events[4].parameters, ElementsAre(Pair("gameover", "win"), Pair("level", "20001"),
                                                  Pair("equipid_1", id), Pair("equipid_2", "0"),
                                                  Pair("equipid_3", "0"), Pair("equipid_4", "0")));

    // --- a second launch on the same data folder: level 20002, no guide, no launch story
    game.Quit();
    game.log->Clear();
    game.Launch();
    ASSERT_TRUE(Until([&] { return ui()->Get<LW::UIPlayerModelInfoPanel>() != nullptr; }, 10));
    Frames(10);
    EXPECT_FALSE(Logged("第一次进入游戏，初始化数据!"));
    EXPECT_EQ(LW::GameEntity::Data()->ChangeLevel(), 20002);
    EXPECT_EQ(ui()->Get<LW::UIGuidePanel>(), nullptr);
    EXPECT_EQ(ui()->Get<LW::UIDialogSystemPanel>(), nullptr);
    Shot("second_launch");
}

}  // namespace
}  // namespace gdtest
