// The battle screen's start when its layout has lost the start animation: the countdown cannot be
// shown, and the fight must begin all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "battle/FsmState.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "data/DataComponent.h"
#include "platform/assets/ContentPaths.h"
#include "screens/ScreensFixture.h"
#include "screens/UIBattleScenePanel.h"

namespace {

namespace fs = std::filesystem;
using LW::FsmState;

// Cuts one object out of a copy of the battle layout, puts the copy in front of the shipped
// content and opens the battle screen from it. LayoutWithout has to run before the screen is
// shown, so that the screen is built from the copy. The test then follows both fighters from the
// taunt to the first attack.
class BattleStartTest : public gdtest::ScreensTest {
  protected:
    // The shipped battle layout without its object `name`, in front of the shipped content.
    void LayoutWithout(const std::string& name) {
        const std::string address = "Bundle/UIPrefab/UIBattleScenePanel.prefab";
        std::ifstream in(fs::path(GD_SOURCE_CONTENT_DIR) / address);
        ASSERT_TRUE(in) << address;
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json tree = nlohmann::json::parse(text.str());
        bool removed = false;
        // A std::function, because the lambda has to call itself by name. A node without children
        // ends the descent.
        std::function<void(nlohmann::json&)> prune = [&](nlohmann::json& node) {
            if (!node.contains("children")) return;
            auto& children = node["children"];
            // Removes each object of that name at any depth, not just the first. erase hands back
            // the next child, so the iterator moves on only in the other branch.
            for (auto it = children.begin(); it != children.end();) {
                if (it->value("name", "") == name) {
                    it = children.erase(it);
                    removed = true;
                } else {
                    // The iterator steps on before the call. prune changes only what lies below
                    // the child it is given, so the iterator into this array stays valid.
                    prune(*it++);
                }
            }
        };
        prune(tree);
        ASSERT_TRUE(removed) << "the shipped layout has no " << name;
        // The copy keeps the same relative address under its own root, so a lookup by address can
        // find it there.
        const fs::path file = dataDir / "layout" / address;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the new root is set.
        std::ofstream(file) << tree.dump(1);
        gd::ContentPaths::generatedRoot((dataDir / "layout").string());
    }
    static bool In(LW::Actor* a, FsmState s) { return a->FSM.CheckState(static_cast<int>(s)); }
};

TEST_F(BattleStartTest, WithoutItsStartAnimationTheFightBeginsAfterTheTaunt) {
    LayoutWithout("startAnimation");
    // An ASSERT in a helper leaves only the helper; without this line the test would go on with
    // the uncut layout.
    if (HasFatalFailure()) return;
    LW::GameEntity::Data()->mDataGame.Level = 20002;  // a level with no pre-battle story
    ui->Show<LW::UIBattleScenePanel>(std::map<std::string, int>{});
    auto* battle = WaitOpen<LW::UIBattleScenePanel>();
    ASSERT_NE(battle, nullptr);
    ASSERT_FALSE(battle->startAnimation);
    EXPECT_TRUE(
        Logged("battle screen: no start animation (startAnimation); the fight begins "
               "without its countdown"));
    LW::Player* player = battle->player.get();
    LW::Monster* monster = battle->monster.get();
    ASSERT_TRUE(player && monster);
    Frames(2);
    EXPECT_TRUE(In(player, FsmState::Taunt));
    Advance(3);
    // One fighter may already be back in Stand after a blow; only both standing at once would mean
    // that nobody has struck.
    EXPECT_FALSE(In(player, FsmState::Stand) && In(monster, FsmState::Stand))
        << "the first blow was struck";
    EXPECT_TRUE(Logged("AttackState"));
}

}  // namespace
