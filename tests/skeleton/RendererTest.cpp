// The scene components on the headless host: playback on the engine clock, what they draw and in
// which order, and a UI skeleton re-initialised with other data.
#include <gtest/gtest.h>

#include <vector>

#include "SkeletonFixture.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/Prefab.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// Serves the same rig text under a chosen address, so no content file is needed. Picture paths
// follow the address: RigAsset("front") draws "Bundle/Spine/front/images/leg.png", which lets a
// test tell two copies of the rig apart.
std::shared_ptr<gd::SkeletonDataAsset> RigAsset(const char* name = "rig") {
    const std::string address =
        std::string("Bundle/Spine/") + name + "/" + name + "_SkeletonData.asset";
    return gd::SkeletonDataAsset::FromText(address, gdtest::kRigJson);
}

// Gives one entry per draw command, in drawing order, so quads merged into one command appear
// once.
std::vector<std::string> Textures(const gd::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& c : list.commands) out.push_back(c.texture);
    return out;
}

// Builds a new list from the current state of the scene on each call, so a change of sorting
// order, colour or activity shows up without running another frame.
gd::DrawList Collect() {
    gd::DrawList list;
    gd::DrawSources::Collect(list);
    return list;
}

class SkeletonComponents : public gdtest::EngineTest {};

TEST_F(SkeletonComponents, AnimationRunsOnGameTimeAndCompletesOnce) {
    auto* go = gd::GameObject::Create("fighter");
    auto* anim = go->AddComponent<gd::SkeletonAnimation>();
    // The data has to be assigned before state() is used below; the state is then there at once,
    // without a frame in between.
    anim->skeletonDataAsset(RigAsset());
    std::vector<double> completedAt;
    anim->state()->SetAnimation(0, "once", false)->Complete +=
        [&](gd::TrackEntry&) { completedAt.push_back(gd::Time::time()); };
    // Runs two seconds past the end of the 1 s animation, so a completion that fired repeatedly
    // would be counted.
    Advance(3);
    ASSERT_EQ(completedAt.size(), 1u);
    // Completion is noticed during an update, so it may come late by one step of 1/30 s; the extra
    // 1e-6 covers rounding.
    EXPECT_NEAR(completedAt[0], 1.0, 1.0 / 30 + 1e-6);
    // The last key keeps holding after the animation is over.
    EXPECT_FLOAT_EQ(anim->skeleton()->FindBone("body")->rotation, 90);
}

TEST_F(SkeletonComponents, StartingAnimationSetInAnyOrder) {
    // A prefab sets the fields after the component exists; the order must not matter.
    auto* go = gd::GameObject::Create("start");
    auto* anim = go->AddComponent<gd::SkeletonAnimation>();
    // No skeleton exists yet, so the component must remember the name and the loop flag until the
    // data arrives.
    anim->AnimationName("spin");
    anim->loop(true);
    anim->skeletonDataAsset(RigAsset());
    Frames(3);
    ASSERT_TRUE(anim->state()->GetCurrent(0));
    EXPECT_EQ(anim->state()->GetCurrent(0)->animationName(), "spin");
    // The head's setup rotation is already 10, so a component that loaded the data but did not
    // play "spin" fails here.
    EXPECT_GT(anim->skeleton()->FindBone("head")->rotation, 10);
}

TEST_F(SkeletonComponents, DrawsQuadsAtTheObjectInSortingOrder) {
    // The back figure is created first but gets the higher order, so drawing in creation order
    // would not give the expected list.
    auto* back = gd::GameObject::Create("monster")->AddComponent<gd::SkeletonAnimation>();
    auto* front = gd::GameObject::Create("player")->AddComponent<gd::SkeletonAnimation>();
    back->skeletonDataAsset(RigAsset("back"));
    front->skeletonDataAsset(RigAsset("front"));
    front->transform()->localPosition({200, 300, 0});
    back->sortingOrder(5);
    front->sortingOrder(2);
    Frames(1);
    gd::DrawList list = Collect();
    // One command per slot (each slot has its own picture), the lower order first, slots back to
    // front.
    ASSERT_EQ(list.commands.size(), 8u);
    // No skin was named, yet the picture is leg.png and not base_leg.png: the component wears
    // "skin_1" for this rig.
    EXPECT_EQ(list.commands[0].texture, "Bundle/Spine/front/images/leg.png");
    EXPECT_EQ(list.commands[3].texture, "Bundle/Spine/front/images/head.png");
    EXPECT_EQ(list.commands[4].texture, "Bundle/Spine/back/images/leg.png");
    EXPECT_EQ(list.commands[0].sourceObjectId, front->gameObject()->GetInstanceID());
    // The leg quad (10x40) is centred on the root, which sits at the object's position.
    const auto& leg = list.commands[0].vertices;
    ASSERT_EQ(leg.size(), 4u);
    // The root is at (200, 300) and half the quad is 5 by 20, which puts opposite corners at (195,
    // 280) and (205, 320). Vertices 0 and 2 are those corners.
    EXPECT_NEAR(leg[0].position.x, 195, 1e-3);
    EXPECT_NEAR(leg[0].position.y, 280, 1e-3);
    EXPECT_NEAR(leg[2].position.x, 205, 1e-3);
    EXPECT_NEAR(leg[2].position.y, 320, 1e-3);
    // The arm slot's setup alpha tints its quad.
    EXPECT_FLOAT_EQ(list.commands[2].vertices[0].color.a, 0.5f);

    back->sortingOrder(0);
    EXPECT_EQ(Collect().commands[0].texture, "Bundle/Spine/back/images/leg.png");
    // Only the four commands of the remaining figure are left once this object is inactive.
    front->gameObject()->SetActive(false);
    EXPECT_EQ(Collect().commands.size(), 4u);
}

TEST_F(SkeletonComponents, SamePictureInARowIsOneCommand) {
    auto* r = gd::GameObject::Create("r")->AddComponent<gd::SkeletonRenderer>();
    r->skeletonDataAsset(RigAsset());
    r->initialSkinName("head");  // only the head slot has a picture in this skin
    ASSERT_TRUE(r->skeleton());
    gd::Skin twoHeads;
    twoHeads.AddSkin(*r->skeleton()->data().FindSkin("head"));
    // Files the head picture under slot "body" with the name "body", because that is the name the
    // body slot's setup pose asks for. Leg and arm have nothing in this skin, so the body and head
    // quads follow each other directly.
    twoHeads.SetAttachment("body", "body", twoHeads.GetAttachment("head", "head"));
    r->skeleton()->SetSkin(&twoHeads);
    r->skeleton()->SetSlotsToSetupPose();
    gd::DrawList list = Collect();
    ASSERT_EQ(Textures(list), std::vector<std::string>{"Bundle/Spine/rig/images/base_head.png"});
    // Two quads share the command: 2 x 4 vertices and 2 x 6 indices.
    EXPECT_EQ(list.commands[0].vertices.size(), 8u);
    EXPECT_EQ(list.commands[0].indices.size(), 12u);
}

TEST_F(SkeletonComponents, GraphicUnderACanvasIsReinitialisedWithNewData) {
    gd::Screen::SetSize(720, 1280);
    auto* canvasRect = gd::RectTransform::Create("Canvas");
    canvasRect->gameObject()->AddComponent<gd::Canvas>();
    auto* rt = gd::RectTransform::Create("banner", canvasRect, {200, 100});
    auto* g = rt->gameObject()->AddComponent<gd::SkeletonGraphic>();
    g->skeletonDataAsset(RigAsset("english"));
    g->startingAnimation("spin");
    g->startingLoop(true);
    Frames(1);
    EXPECT_EQ(Collect().commands.front().texture, "Bundle/Spine/english/images/leg.png");
    // Kept only to compare addresses after the rebuild; it must not be dereferenced once
    // Initialize(true) has run.
    auto* first = g->state();

    g->skeletonDataAsset(RigAsset("german"));
    // Assigning new data is followed by a forced rebuild. The starting animation and loop flag
    // stay on the component, so "spin" plays again on the new state without being set a second
    // time.
    g->Initialize(true);
    Frames(1);
    EXPECT_EQ(Collect().commands.front().texture, "Bundle/Spine/german/images/leg.png");
    EXPECT_NE(g->state(), first);
    EXPECT_EQ(g->state()->GetCurrent(0)->animationName(), "spin");

    g->color({1, 1, 1, 0.25f});
    // The first command is the leg, whose slot has a setup alpha of 1, so the vertex alpha equals
    // the graphic's own 0.25. The arm slot, at 0.5, would not show this as plainly.
    EXPECT_FLOAT_EQ(Collect().commands.front().vertices[0].color.a, 0.25f);
    EXPECT_FALSE(g->raycastTarget());
}

TEST_F(SkeletonComponents, BadDataDrawsNothingAndKeepsGoing) {
    auto* anim = gd::GameObject::Create("broken")->AddComponent<gd::SkeletonAnimation>();
    anim->skeletonDataAsset(
        gd::SkeletonDataAsset::FromText("Bundle/Spine/x/x_SkeletonData.asset", "{"));
    // Failed data leaves both accessors null, so code that uses them has to check. Frames and
    // collection must still run with such a component in the scene.
    EXPECT_EQ(anim->skeleton(), nullptr);
    EXPECT_EQ(anim->state(), nullptr);
    Frames(2);
    EXPECT_TRUE(Collect().commands.empty());
    EXPECT_TRUE(Logged("Bundle/Spine/x/x_SkeletonData.asset: line 1, column 2: not valid JSON"));
}

TEST_F(SkeletonComponents, HandlerMayReinitialiseItsOwnGraphic) {
    // A completion handler that swaps the data destroys the state that is calling it.
    gd::Screen::SetSize(720, 1280);
    auto* canvasRect = gd::RectTransform::Create("Canvas");
    canvasRect->gameObject()->AddComponent<gd::Canvas>();
    auto* g = gd::RectTransform::Create("g", canvasRect, {10, 10})
                  ->gameObject()
                  ->AddComponent<gd::SkeletonGraphic>();
    g->skeletonDataAsset(RigAsset());
    int swaps = 0;
    // "short" lasts 0.2 s, so it completes well within the second that is run. No starting
    // animation is set on the graphic, so nothing plays after the swap to raise the count again.
    g->state()->SetAnimation(0, "short", false)->Complete += [&](gd::TrackEntry&) {
        ++swaps;
        g->skeletonDataAsset(RigAsset("other"));
        // This is the handler's last statement. The lambda belongs to the state being replaced, so
        // it must not touch its captures afterwards.
        g->Initialize(true);
    };
    Advance(1);
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(g->skeleton()->data().file, "Bundle/Spine/other/other_SkeletonData.asset");
}

TEST_F(SkeletonComponents, PrefabFieldsAndTheAddressableStore) {
    // A fighter as the battle layout writes it, and skeleton data as the costume code loads it.
    const std::string prefab = R"({ "name": "player", "components": [ { "type": "SkeletonAnimation",
        "skeletonDataAsset": "Bundle/Spine/side_spine_moster_1/side_spine_moster_1_SkeletonData.asset",
        "initialSkinName": "skin_1", "AnimationName": "await", "loop": true, "sortingOrder": 3 } ] })";
    std::vector<std::string> errors;
    auto asset = gd::PrefabLoader::Parse(prefab, "test.prefab", &errors);
    ASSERT_TRUE(asset);
    gd::GameObject* go = gd::PrefabLoader::Instantiate(*asset, nullptr, &errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    auto* anim = go->GetComponent<gd::SkeletonAnimation>();
    // The state exists straight after Instantiate, with the prefab's fields applied and no frame
    // run.
    ASSERT_TRUE(anim && anim->state());
    EXPECT_EQ(anim->sortingOrder(), 3);
    EXPECT_EQ(anim->state()->GetCurrent(0)->animationName(), "await");
    EXPECT_TRUE(anim->state()->GetCurrent(0)->loop());

    auto handle = gd::Addressables::LoadAssetAsync<gd::SkeletonDataAsset>(
        "Bundle/Spine/side_cap_leather/side_cap_leather_SkeletonData.asset");
    auto data = handle.WaitForCompletion();
    ASSERT_TRUE(data && data->valid());
    EXPECT_TRUE(data->GetSkeletonData()->FindSkin("head"));
    // The handle is given back only after the last use of the loaded data.
    gd::Addressables::Release(handle);
}

}  // namespace
