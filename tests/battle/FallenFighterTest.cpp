// Where a beaten fighter ends up: placed as the shipped battle screen places it, the loser of an
// ordinary exchange (either side) and the monster finished by the final blow lie wholly on the
// screen once their last animation has played, at the reference size and at 540x960.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "BattleFixture.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/Prefab.h"
#include "platform/render/DrawList.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerScript.h"
#include "support/DrawnBox.h"

namespace {

using battletest::BattleTest;
using LW::FsmState;

constexpr const char* kLayout = "Bundle/UIPrefab/UIBattleScenePanel.prefab";

using Bounds = gdtest::DrawnBox;

class FallenFighterTest : public BattleTest {
  protected:
    FallenFighterTest() { ReadLayout(); }

    // The layout's fighter placement only: its root, "Fighters" and the two fighters with their
    // rectangles and scales, none of their components. The fixture's fighters stand in for the
    // layout's own and keep its skeletons.
    void ReadLayout() {
        const auto text = gd::ContentPaths::ReadText(kLayout);
        ASSERT_TRUE(text) << kLayout;
        const auto layout = nlohmann::json::parse(*text);
        auto placementOf = [](const nlohmann::json& node) {
            nlohmann::json out = {{"name", node.at("name")}};
            for (const char* key : {"rect", "position", "rotation", "scale"})
                if (node.contains(key)) out[key] = node[key];
            return out;
        };
        nlohmann::json root = placementOf(layout);
        root["children"] = nlohmann::json::array();
        for (const auto& child : layout.at("children")) {
            if (child.at("name") != "Fighters") continue;
            nlohmann::json fighters = placementOf(child);
            fighters["children"] = nlohmann::json::array();
            for (const auto& f : child.at("children")) {
                fighters["children"].push_back(placementOf(f));
                for (const auto& c : f.value("components", nlohmann::json::array()))
                    if (c.value("type", "") == "SkeletonAnimation") {
                        const std::string address = c.value("skeletonDataAsset", "");
                        const std::string spine =
                            address.substr(address.rfind('/') + 1,
                                           address.rfind("_SkeletonData") - address.rfind('/') - 1);
                        (f.at("name") == "Player" ? playerSpine : monsterSpine) = spine;
                    }
            }
            root["children"].push_back(fighters);
        }
        placement = root.dump();
        ASSERT_FALSE(playerSpine.empty());
        ASSERT_FALSE(monsterSpine.empty());
    }

    // A 720x1280 canvas with the layout's placement on it; the fighters move into their places.
    void PlaceFighters() {
        gd::Screen::SetSize(720, 1280);
        if (!canvas) {
            canvas = gd::RectTransform::Create("Canvas", nullptr, {720, 1280});
            canvas->gameObject()->AddComponent<gd::Canvas>();
        }
        std::vector<std::string> errors;
        auto prefab = gd::PrefabLoader::Parse(placement, kLayout, &errors);
        ASSERT_TRUE(prefab);
        gd::GameObject* panel = gd::PrefabLoader::Instantiate(*prefab, canvas, &errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        ASSERT_TRUE(panel);
        for (LW::Actor* a : {static_cast<LW::Actor*>(player), static_cast<LW::Actor*>(monster)}) {
            gd::Transform* place = panel->transform()->Find("Fighters/" + a->gameObject()->name());
            ASSERT_TRUE(place) << a->gameObject()->name();
            a->transform()->SetParent(place, false);
            a->transform()->localPosition({0, 0, 0});
        }
    }

    // Waits for the fighter's animation on track 1 to be `name`, played to its end, then a while.
    void PlayedOut(LW::Actor* a, const std::string& name) {
        ASSERT_TRUE(Until(
            [&] {
                auto e = a->Skeleton()->state()->GetCurrent(1);
                return e && e->animationName() == name && e->isComplete();
            },
            30))
            << a->gameObject()->name() << " never finished " << name;
        Advance(1);
    }

    // What the fighter's skeleton draws, in reference units.
    static Bounds Drawn(LW::Actor* a) {
        gd::DrawList list;
        a->Skeleton()->PopulateDraw(list);
        Bounds b;
        for (const auto& c : list.commands) b.Add(c);
        return b;
    }

    // The drawn rectangle lies inside the screen at both sizes we ship screens for.
    void ExpectOnScreen(LW::Actor* a) {
        const Bounds b = Drawn(a);
        ASSERT_FALSE(b.empty()) << a->gameObject()->name() << " draws nothing";
        for (auto [w, h] : {std::pair{720, 1280}, std::pair{540, 960}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            gd::Screen::SetSize(w, h);
            const gd::Vector2 lo = gd::ReferenceSpace::ToScreen({b.minX, b.minY});
            const gd::Vector2 hi = gd::ReferenceSpace::ToScreen({b.maxX, b.maxY});
            EXPECT_GE(lo.x, 0) << a->gameObject()->name() << " reaches past the left edge";
            EXPECT_LE(hi.x, w) << a->gameObject()->name() << " reaches past the right edge";
            EXPECT_GE(lo.y, 0) << a->gameObject()->name() << " reaches below the screen";
            EXPECT_LE(hi.y, h) << a->gameObject()->name() << " reaches above the screen";
        }
        gd::Screen::SetSize(720, 1280);
    }

    std::string placement;
    gd::RectTransform* canvas = nullptr;
};

TEST_F(FallenFighterTest, TheLoserOfAnExchangeLiesOnTheScreenOnEitherSide) {
    const struct {
        const char* loser;
        LW::FighterStats player;
        float monsterHp, monsterAtk;
    } cases[] = {
        {"Player", {10, 0, 5, 0}, 200, 50},
        {"Monster", {200, 0, 50, 0}, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loser);
        Fight(c.player, Row(c.monsterHp, 0, c.monsterAtk, 0));
        PlaceFighters();
        LW::Actor* loser = std::string(c.loser) == "Player" ? static_cast<LW::Actor*>(player)
                                                            : static_cast<LW::Actor*>(monster);
        LW::Actor* winner = loser == player ? static_cast<LW::Actor*>(monster) : player;
        ExpectOnScreen(loser);  // standing, before the fight
        player->IsAttack = true;
        ASSERT_TRUE(Until([&] { return In(loser, FsmState::Death); }, 30));
        PlayedOut(loser, "fail");
        ExpectOnScreen(loser);
        ExpectOnScreen(winner);
        EndFight();
    }
}

TEST_F(FallenFighterTest, TheMonsterKnockedDownByTheFinalBlowLandsOnTheScreen) {
    LW::VsBattle* duel = MakeDuel();
    canvas = static_cast<gd::RectTransform*>(duel->transform()->parent());
    Fight({200, 60, 30, 5}, Row(20, 40, 28, 10), duel);  // the first blow is the final one
    PlaceFighters();
    floats = {0.3f, 0.6f};
    player->IsAttack = true;
    ASSERT_TRUE(Until([&] { return duel->gameObject()->activeSelf(); }, 1));
    Frames(2);
    ASSERT_TRUE(duel->sliderTween);
    duel->sliderTween->Pause();
    duel->slider->value(0.45f);
    ASSERT_TRUE(gd::pointer::Tap(host, duel->gameObject()));
    ASSERT_TRUE(Until([&] { return In(monster, FsmState::Finalblow); }, 2));
    PlayedOut(monster, "be_attacked");
    EXPECT_EQ(monster->Hp(), 0.0f);
    ExpectOnScreen(monster);
    ExpectOnScreen(player);
}

}  // namespace
