/*
 * Checks how skeleton data is loaded, cached and combined into one skin, first on a
 * CosPlayComponent alone and then through the model on the home screen. getSpine hands the data to
 * a callback and files it in sleepSpine under an owner id and the skeleton's name; updateSpine
 * gathers part skins in the working skin and puts the result on a skeleton. The base skeletons
 * belong to the player's id and have to be loaded there first, since a reset without them leaves
 * the skeleton unchanged.
 */
#include <gtest/gtest.h>

#include "data/DataConfig.h"
#include "equipment/CosPlayComponent.h"
#include "framework/core/GameComponent.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/StartupWork.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "screens/HomeFixture.h"
#include "support/EngineFixture.h"

namespace {

using Data = LW::CosPlayComponent::SkeletonDataPtr;
const std::string kFront = "front_spine_moster_1";

// The name is used for both folder and file: "front_cap_leather" gives
// Bundle/Spine/front_cap_leather/front_cap_leather_SkeletonData.asset. Loads are logged and
// counted under this same path.
std::string AssetOf(const std::string& name) {
    return "Bundle/Spine/" + name + "/" + name + "_SkeletonData.asset";
}

// Every entry of `part` is in `skin`, as the very same attachment.
bool Carries(const gd::Skin& skin, const gd::Skin& part) {
    // Further entries in `skin` are ignored, so a combined skin can carry several parts. One
    // missing or different attachment is enough for false.
    for (const auto& [slot, names] : part.entries())
        for (const auto& [name, attachment] : names)
            if (skin.GetAttachment(slot, name) != attachment) return false;
    // An empty part would pass the loop without a single comparison, so it counts as not carried.
    return !part.empty();
}

class CosPlay : public gdtest::GameTest {
  protected:
    // Works because getSpine runs its callback before it returns; the lambda writes to a local
    // variable. When nothing can be loaded the callback is not run and the result stays null,
    // which is why the tests assert on it.
    Data Load(int owner, const std::string& name) {
        Data out;
        cos.getSpine(owner, name, [&](Data d) { out = d; });
        return out;
    }
    LW::CosPlayComponent cos;  // not registered: these tests drive it directly
};

// Read behind the loading screen: start-up only queues them.
TEST_F(CosPlay, StartUpQueuesBothBaseSkeletonsWhichThenCacheUnderThePlayer) {
    auto* started = LW::GameComponent::AddComponent<LW::CosPlayComponent>();
    EXPECT_TRUE(started->sleepSpine.empty());
    EXPECT_FALSE(Logged(AssetOf("front_spine_moster_1")));
    // Runs the queued work at once, so the test needs no frames.
    gd::StartupWork::Finish();
    ASSERT_EQ(started->sleepSpine.count(LW::DataConfig::Game_Player_ID), 1u);
    const auto& base = started->sleepSpine[LW::DataConfig::Game_Player_ID];
    EXPECT_EQ(base.count("front_spine_moster_1"), 1u);
    EXPECT_EQ(base.count("side_spine_moster_1"), 1u);
}

TEST_F(CosPlay, NothingWornGivesTheBaseSkeletonsFourPartSkins) {
    Data base = Load(LW::DataConfig::Game_Player_ID, kFront);
    ASSERT_TRUE(base);
    gd::Skeleton sk(base);
    cos.updateSpine(&sk, {}, kFront);
    size_t expected = 0;
    for (const char* part : {"head", "body", "arm", "leg"}) {
        ASSERT_NE(base->FindSkin(part), nullptr) << part;
        EXPECT_TRUE(Carries(sk.skin(), *base->FindSkin(part))) << part;
        expected += base->FindSkin(part)->size();
    }
    // Carries accepts extra entries, so the exact size is what rules them out. The sum also relies
    // on the four skins sharing no entry, as a shared one would be counted twice here.
    EXPECT_EQ(cos.skin.size(), expected) << "nothing but the four part skins";
    EXPECT_EQ(cos.skin.name(), "newSkin");
}

TEST_F(CosPlay, AWornPieceReplacesOnlyItsPart) {
    Data base = Load(LW::DataConfig::Game_Player_ID, kFront);
    Data cap = Load(1001, "front_cap_leather");
    ASSERT_TRUE(base && cap);
    gd::Skeleton sk(base);
    // Worn pieces are passed by part name. Head comes from the cap, and the parts not named fall
    // back to the base skeleton found under the player's id.
    cos.updateSpine(&sk, {{"head", cap}}, kFront);
    EXPECT_TRUE(Carries(sk.skin(), *cap->FindSkin("head")));
    EXPECT_FALSE(Carries(sk.skin(), *base->FindSkin("head")));
    EXPECT_TRUE(Carries(sk.skin(), *base->FindSkin("body")));
}

TEST_F(CosPlay, ASecondRequestLoadsNothingAndANewOwnerReusesTheAsset) {
    const std::string path = AssetOf("front_cap_leather");
    Data first = Load(1001, "front_cap_leather");
    ASSERT_TRUE(first);
    const int loads = gd::Addressables::LoadCount(path);
    // The first load has logged the path, so the log is emptied before checking that no later
    // request logs it again.
    log->Clear();
    int calls = 0;
    cos.getSpine(1001, "front_cap_leather", [&](Data d) {
        ++calls;
        EXPECT_EQ(d, first);
    });
    EXPECT_EQ(calls, 1) << "the callback runs before getSpine returns";
    // Owner 2001 has not asked for this skeleton before. It is answered from dataAsset, which both
    // owners share and which therefore still holds one entry.
    Data other = Load(2001, "front_cap_leather");
    EXPECT_EQ(other, first);
    EXPECT_FALSE(Logged(path)) << "a load logs its path";
    EXPECT_EQ(gd::Addressables::LoadCount(path), loads);
    EXPECT_EQ(cos.dataAsset.size(), 1u);
}

TEST_F(CosPlay, AResetWithoutTheBaseSkeletonOnlyClearsTheWorkingSkin) {
    Data cap = Load(1001, "front_cap_leather");
    ASSERT_TRUE(cap);
    gd::Skeleton sk(cap);
    sk.SetSkin(cap->FindSkin("head"));
    const size_t worn = sk.skin().size();
    // Filled by hand so that the reset has something to clear. Only the cap was loaded, so the
    // base skeleton is not there to be worn.
    cos.skin.AddSkin(*cap->FindSkin("head"));
    cos.updateSpine(&sk, kFront);
    EXPECT_TRUE(Logged("重置皮肤"));
    EXPECT_TRUE(cos.skin.empty());
    EXPECT_EQ(sk.skin().size(), worn) << "the skeleton is left as it was";
}

TEST_F(CosPlay, AResetWearsTheFullBaseLook) {
    Data base = Load(LW::DataConfig::Game_Player_ID, kFront);
    ASSERT_TRUE(base);
    gd::Skeleton sk(base);
    cos.updateSpine(&sk, kFront);
    // The reset takes the single skin "skin_1" instead of combining the four part skins; the equal
    // size below shows that nothing else was mixed in.
    EXPECT_TRUE(Carries(sk.skin(), *base->FindSkin("skin_1")));
    EXPECT_EQ(cos.skin.size(), base->FindSkin("skin_1")->size());
}

TEST_F(CosPlay, AMissingSkeletonIsAnErrorAndNoCallback) {
    bool called = false;
    // A failed load skips the callback instead of passing it null, so a caller cannot count on
    // being answered.
    cos.getSpine(1001, "front_no_such_piece", [&](Data) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(Logged("skeleton data not found: " + AssetOf("front_no_such_piece")));
}

// The home model: a head, a body, then another head.
class ModelTest : public hometest::HomeTest {};

TEST_F(ModelTest, ASecondHeadReplacesTheFirstWhichReturnsToTheBoard) {
    SetBoard(FreeRows(14));
    ASSERT_NE(OpenHome(), nullptr);
    LW::Equip* cap = ItemOf(1001);
    LW::Equip* apron = ItemOf(1002);
    LW::Equip* pot = ItemOf(1005);
    // The order matters: cap and pot are both heads, so the pot has to come after the cap to
    // displace it, while the apron on the body stays.
    for (LW::Equip* piece : {cap, apron, pot}) {
        piece->AutoEquipMent();
        Frames(1);
    }
    LW::RoleModel* model = Model();
    EXPECT_TRUE(cap->gameObject()->activeSelf()) << "the first head is back on the board";
    EXPECT_FALSE(apron->gameObject()->activeSelf());
    EXPECT_FALSE(pot->gameObject()->activeSelf());
    EXPECT_EQ(model->equipID["head"].get(), pot);
    EXPECT_EQ(model->equipID["body"].get(), apron);
    // equipID is keyed by part, so three pieces leave two entries: the pot took over the cap's
    // key.
    EXPECT_EQ(model->equipID.size(), 2u);

    auto* cos = LW::GameEntity::CosPlay();
    const gd::Skin& worn = model->base_Skleton->skin();
    EXPECT_TRUE(Carries(worn, *cos->sleepSpine[1005]["front_helm_pot"]->FindSkin("head")));
    EXPECT_TRUE(Carries(worn, *cos->sleepSpine[1002]["front_apron_smith"]->FindSkin("body")));
    EXPECT_FALSE(Carries(worn, *cos->sleepSpine[1001]["front_cap_leather"]->FindSkin("head")));
    // Each of the three pieces put on sent an event, including the cap that was replaced later;
    // the last one names the pot.
    const auto equips = Sent("Equip");
    ASSERT_EQ(equips.size(), 3u);
    EXPECT_EQ(equips[2], (gd::AnalyticsParameters{{"levelid", "20001"}, {"equipid", "1005"}}));
}

// A piece whose front skeleton cannot be loaded is worn all the same, in its part's base look;
// the next piece on that part sends it back to the board like any other.
TEST_F(ModelTest, APieceWithoutItsSkeletonIsWornInTheBaseLookAndCanBeReplaced) {
    SetBoard(FreeRows(14));
    ASSERT_NE(OpenHome(), nullptr);
    // Changed after the home screen has opened but before the cap is put on: the front skeleton's
    // name is looked up when the piece is worn.
    data()->ResData.Find(1001)->front_spine_na = "front_no_such_piece";
    LW::Equip* cap = ItemOf(1001);
    LW::Equip* pot = ItemOf(1005);
    LW::RoleModel* model = Model();
    auto* cos = LW::GameEntity::CosPlay();
    const auto& base = cos->sleepSpine[LW::DataConfig::Game_Player_ID]["front_spine_moster_1"];
    ASSERT_TRUE(base);

    cap->AutoEquipMent();
    Frames(1);
    EXPECT_TRUE(
        Logged("gear 1001: front skeleton \"front_no_such_piece\" cannot be loaded; the "
               "piece is worn without its look"));
    EXPECT_FALSE(cap->gameObject()->activeSelf());
    EXPECT_EQ(model->equipID["head"].get(), cap);
    // What is worn is tracked apart from how it looks, so the cap counts although no skin of its
    // own could be loaded.
    EXPECT_EQ(model->WornIds(), (std::map<std::string, int>{{"head", 1001}}));
    for (const char* part : {"head", "body", "arm", "leg"})
        EXPECT_TRUE(Carries(model->base_Skleton->skin(), *base->FindSkin(part))) << part;

    pot->AutoEquipMent();
    Frames(1);
    EXPECT_TRUE(cap->gameObject()->activeSelf()) << "the cap is back on the board";
    EXPECT_EQ(model->equipID["head"].get(), pot);
    EXPECT_TRUE(Carries(model->base_Skleton->skin(),
                        *cos->sleepSpine[1005]["front_helm_pot"]->FindSkin("head")));
    EXPECT_TRUE(Carries(model->base_Skleton->skin(), *base->FindSkin("body")));
}

}  // namespace
