// Composing a working skin from part skins of several skeletons and wearing it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SkeletonFixture.h"
#include "platform/skeleton/Skeleton.h"

namespace {

// A gear piece's skeleton: the same slot names in another order, and one skin named after its
// part.
constexpr std::string_view kHelmJson = R"({
  "skeleton": "side_helm", "format": 1,
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root" }, { "name": "head", "parent": "body" },
             { "name": "arm", "parent": "body" } ],
  "slots": [ { "name": "head", "bone": "head", "attachment": "head" }, { "name": "arm", "bone": "arm" },
             { "name": "body", "bone": "body" }, { "name": "leg", "bone": "root" } ],
  "skins": { "head": { "head": { "head": { "width": 34, "height": 36 } } },
             "arm": { "arm": { "arm": { "width": 9, "height": 31 } } } }
})";

std::string ImageOf(gd::Skeleton& sk, const char* slot) {
    const gd::Slot* s = sk.FindSlot(slot);
    return s && s->attachment ? s->attachment->image : "(none)";
}

struct Composition : ::testing::Test {
    std::shared_ptr<const gd::SkeletonData> base =
        gdtest::LoadRig("Bundle/Spine/base/base_SkeletonData.asset");
    std::shared_ptr<const gd::SkeletonData> helm =
        gd::SkeletonJson::Read(kHelmJson, "Bundle/Spine/side_helm/side_helm_SkeletonData.asset")
            .data;

    // Composition as the costume code does it: clear, add the four part skins in order, wear,
    // refresh, setup pose.
    void Dress(gd::Skeleton& sk, gd::Skin& working,
               const std::map<std::string, const gd::SkeletonData*>& worn) {
        working.Clear();
        for (const char* part : {"head", "body", "arm", "leg"}) {
            auto it = worn.find(part);
            const gd::SkeletonData* from = it != worn.end() ? it->second : base.get();
            if (const gd::Skin* s = from->FindSkin(part)) working.AddSkin(*s);
        }
        sk.SetSkin(&working);
        sk.UpdateCache();
        sk.SetSlotsToSetupPose();
    }
};

TEST_F(Composition, PiecesReplaceTheirPartsAndTheBaseFillsTheRest) {
    ASSERT_TRUE(helm);
    gd::Skeleton sk(base);
    gd::Skin working("newSkin");
    Dress(sk, working, {{"head", helm.get()}});
    EXPECT_EQ(ImageOf(sk, "head"), "Bundle/Spine/side_helm/images/head.png");
    EXPECT_EQ(ImageOf(sk, "body"), "Bundle/Spine/base/images/base_body.png");
    EXPECT_EQ(ImageOf(sk, "arm"), "Bundle/Spine/base/images/base_arm.png");
    EXPECT_EQ(ImageOf(sk, "leg"), "Bundle/Spine/base/images/base_leg.png");
    EXPECT_EQ(working.size(), 4u);
}

TEST_F(Composition, LaterPartsWinWhereTwoSkinsFillTheSameSlot) {
    // The helm's skeleton dressed as the "head" piece also carries an arm skin; only the part
    // skins named by the composition are used, and later parts override earlier ones.
    gd::Skin working;
    working.AddSkin(*helm->FindSkin("arm"));
    working.AddSkin(*base->FindSkin("arm"));
    EXPECT_EQ(working.GetAttachment("arm", "arm")->image, "Bundle/Spine/base/images/base_arm.png");
    working.AddSkin(*helm->FindSkin("arm"));
    EXPECT_EQ(working.GetAttachment("arm", "arm")->image, "Bundle/Spine/side_helm/images/arm.png");
}

TEST_F(Composition, OneWorkingSkinDressesSeveralSkeletonsIndependently) {
    // The costume code refills a single working skin for each fighter in turn; a fighter dressed
    // earlier must keep its look, also when an animation switches its attachments later.
    gd::Skeleton player(base), monster(base);
    gd::Skin working("newSkin");
    Dress(player, working, {{"head", helm.get()}});
    Dress(monster, working, {});
    player.SetAttachment("head", "");
    player.SetAttachment("head", "head");
    player.UpdateCache();
    EXPECT_EQ(ImageOf(player, "head"), "Bundle/Spine/side_helm/images/head.png");
    EXPECT_EQ(ImageOf(monster, "head"), "Bundle/Spine/base/images/base_head.png");
}

TEST_F(Composition, FullSkinAndReset) {
    gd::Skeleton sk(base);
    gd::Skin working;
    Dress(sk, working, {{"head", helm.get()}});
    working.Clear();
    working.CopySkin(*base->FindSkin("skin_1"));
    sk.SetSkin(&working);
    sk.SetSlotsToSetupPose();
    EXPECT_EQ(ImageOf(sk, "head"), "Bundle/Spine/base/images/head.png");
    // Wearing no skin (or an empty one) shows nothing: the rig has no "default" skin.
    sk.SetSkin(static_cast<const gd::Skin*>(nullptr));
    EXPECT_EQ(ImageOf(sk, "head"), "(none)");
    EXPECT_FALSE(sk.SetSkin("no such skin"));
}

}  // namespace
