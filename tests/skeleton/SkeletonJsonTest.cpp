// Reading skeleton files: what a good file gives, and the error a bad one gives.
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixture.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"

namespace {

// This file is never opened. The reader is handed the text directly and uses the path to label its
// errors.
constexpr const char* kFile = "Bundle/Spine/bad/bad_SkeletonData.asset";

TEST(SkeletonJson, ReadsTheRigAndAddressesPicturesBesideTheFile) {
    auto data = gdtest::LoadRig();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, "rig");
    EXPECT_EQ(data->size, gd::Vector2(100, 200));
    ASSERT_EQ(data->bones.size(), 4u);
    // Parents are stored as indices into the bone list. The order is root 0, body 1, head 2, arm
    // 3, so the head's parent is 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[2].rotation, 10);
    EXPECT_FLOAT_EQ(data->bones[3].scaleX, 2);
    ASSERT_EQ(data->slots.size(), 4u);
    EXPECT_EQ(data->slots[2].color.a, 0.5f);
    // An attachment without "path" takes its own name as the picture name; the next check covers
    // one with "path". Both resolve to the images folder beside the skeleton file.
    EXPECT_EQ(data->FindSkin("skin_1")->GetAttachment("head", "head")->image,
              "Bundle/Spine/rig/images/head.png");
    EXPECT_EQ(data->FindSkin("head")->GetAttachment("head", "head")->image,
              "Bundle/Spine/rig/images/base_head.png");
    // The reader has to derive this length, whereas "spin" below states 0.5 itself.
    EXPECT_FLOAT_EQ(data->FindAnimation("once")->duration(), 1);  // from its last key
    EXPECT_FLOAT_EQ(data->FindAnimation("spin")->duration(), 0.5f);
}

TEST(SkeletonJson, WorldTransformsComposeThroughParents) {
    gd::Skeleton sk(gdtest::LoadRig());
    sk.SetSkin("skin_1");
    // The body is 100 above the root and the arm 20 along the body's x axis, so a quarter turn
    // moves the arm from (20, 100) to (0, 120). The arm's own scaleX of 2 stretches what hangs on
    // it, not its origin.
    sk.FindBone("body")->rotation = 90;
    // Writing to a bone's local fields does not move anything by itself; the world transforms read
    // below are refreshed by this call.
    sk.UpdateWorldTransform();
    // The arm sits 20 units along the body's x axis, which now points up.
    const gd::Vector2 arm = sk.FindBone("arm")->world.Apply({0, 0});
    EXPECT_NEAR(arm.x, 0, 1e-4);
    EXPECT_NEAR(arm.y, 120, 1e-4);
    // A mirrored figure (a fighter facing left) flips about its root.
    sk.FindBone("body")->rotation = 0;
    // Mirroring negates x and leaves y alone: the arm goes from (20, 100) to (-20, 100).
    sk.scaleX = -1;
    sk.UpdateWorldTransform();
    const gd::Vector2 mirrored = sk.FindBone("arm")->world.Apply({0, 0});
    EXPECT_NEAR(mirrored.x, -20, 1e-4);
    EXPECT_NEAR(mirrored.y, 100, 1e-4);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct BadFile {
    const char* name;
    const char* json;
    const char* error;  // after "<file>: "
};

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, FailWithTheFileAndTheElement) {
    const BadFile& c = GetParam();
    auto r = gd::SkeletonJson::Read(c.json, kFile);
    EXPECT_FALSE(r.data);
    // The whole message is compared, so rewording an error in the reader means updating the
    // matching case.
    EXPECT_EQ(r.error, std::string(kFile) + ": " + c.error);
}

// Holds the inside of an object without its braces. A case writes "{" before it and its own fields
// and "}" after it, and the compiler joins the adjacent literals. The two bones are valid, so the
// error comes from what the case adds.
#define RIG_HEAD \
    R"("skeleton": "bad", "format": 1, "bones": [ { "name": "root" }, { "name": "hip", "parent": "root" } ])"

INSTANTIATE_TEST_SUITE_P(
    Errors, BadFiles,
    ::testing::Values(
        BadFile{"not_json", "{\n  \"skeleton\": \"bad\",\n  \"bones\": [ }",
                "line 3, column 14: not valid JSON"},
        BadFile{"empty", "", "line 1, column 1: not valid JSON"},
        BadFile{"not_an_object", "[1, 2]", "must be an object"},
        BadFile{"no_name", R"({ "format": 1 })", "field \"skeleton\" is missing"},
        BadFile{"newer_format", R"({ "skeleton": "bad", "format": 2 })",
                "format 2 is not supported (1 is)"},
        BadFile{"no_bones", R"({ "skeleton": "bad", "format": 1, "bones": [] })",
                "bones: must be an array of at least one bone"},
        BadFile{
            "parent_after_child",
            R"({ "skeleton": "bad", "format": 1, "bones": [ { "name": "root" }, { "name": "a", "parent": "b" }, { "name": "b", "parent": "root" } ] })",
            "bones[1] \"a\": parent \"b\" not found (parents must come first)"},
        BadFile{
            "second_root",
            R"({ "skeleton": "bad", "format": 1, "bones": [ { "name": "root" }, { "name": "x" } ] })",
            "bones[1] \"x\": only the first bone may have no parent"},
        BadFile{
            "duplicate_bone",
            R"({ "skeleton": "bad", "format": 1, "bones": [ { "name": "root" }, { "name": "root", "parent": "root" } ] })",
            "bones[1] \"root\": a bone of that name already exists"},
        BadFile{"text_for_number",
                R"({ "skeleton": "bad", "format": 1, "bones": [ { "name": "root", "x": "12" } ] })",
                "bones[0] \"root\": field \"x\" must be a number"},
        BadFile{"slot_on_missing_bone",
                "{" RIG_HEAD R"(, "slots": [ { "name": "arm", "bone": "upperarm" } ] })",
                "slots[0] \"arm\": bone \"upperarm\" not found"},
        BadFile{"bad_colour",
                "{" RIG_HEAD
                R"(, "slots": [ { "name": "arm", "bone": "hip", "color": [1, 2, 1] } ] })",
                "slots[0] \"arm\": field \"color\" values must be within 0..1"},
        BadFile{"skin_for_missing_slot",
                "{" RIG_HEAD
                R"(, "skins": { "head": { "hat": { "hat": { "width": 1, "height": 1 } } } } })",
                "skins.head.hat: slot \"hat\" not found"},
        BadFile{
            "attachment_without_size",
            "{" RIG_HEAD
            R"(, "slots": [ { "name": "s", "bone": "hip" } ], "skins": { "head": { "s": { "a": { "width": 10 } } } } })",
            "skins.head.s.a: width and height must be greater than 0"},
        BadFile{"animation_of_missing_bone",
                "{" RIG_HEAD
                R"(, "animations": { "kick": { "bones": { "leg": { "rotate": [] } } } } })",
                "animations.kick.bones.leg: bone \"leg\" not found"},
        BadFile{
            "unknown_timeline",
            "{" RIG_HEAD R"(, "animations": { "kick": { "bones": { "hip": { "shear": [] } } } } })",
            "animations.kick.bones.hip.shear: unknown bone timeline (rotate, translate or scale)"},
        BadFile{
            "keys_out_of_order",
            "{" RIG_HEAD
            R"(, "animations": { "kick": { "bones": { "hip": { "rotate": [ { "time": 0.5 }, { "time": 0.2 } ] } } } } })",
            "animations.kick.bones.hip.rotate[1]: keys must be in ascending time"},
        BadFile{
            "bad_curve",
            "{" RIG_HEAD
            R"(, "animations": { "kick": { "bones": { "hip": { "rotate": [ { "time": 0, "curve": [2, 0, 1, 1] } ] } } } } })",
            "animations.kick.bones.hip.rotate[0]: curve cx1 and cx2 must be within 0..1"},
        BadFile{
            "unknown_curve",
            "{" RIG_HEAD
            R"(, "animations": { "kick": { "bones": { "hip": { "rotate": [ { "time": 0, "curve": "smooth" } ] } } } } })",
            "animations.kick.bones.hip.rotate[0]: curve \"smooth\" is not \"linear\", \"stepped\" "
            "or [cx1, cy1, cx2, cy2]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonJson, TruncatedFilesNeverCrashOrHalfLoad) {
    const std::string_view full = gdtest::kRigJson;
    // Tries prefixes of 0, 7, 14 and so on characters, stopping short of the full text. The rig's
    // last character closes the outermost object, so no prefix can be complete JSON and each must
    // be refused.
    for (std::size_t n = 0; n < full.size(); n += 7) {
        auto r = gd::SkeletonJson::Read(full.substr(0, n), kFile);
        EXPECT_FALSE(r.data) << n;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file.
        EXPECT_EQ(r.error.rfind(kFile, 0), 0u) << r.error;
    }
}

TEST(SkeletonDataAsset, MissingContentFileIsAnAssetWithoutData) {
    auto sink = std::make_shared<gd::CaptureLogSink>();
    // The sink is added before the load, since the error is logged during it, and removed before
    // the assertions, so a fatal one cannot leave it registered for later tests.
    gd::Debug::AddSink(sink);
    auto asset = gd::SkeletonDataAsset::Load("Bundle/Spine/nothing/nothing_SkeletonData.asset");
    gd::Debug::RemoveSink(sink);
    // A missing file still gives an asset object. Callers must look at valid() rather than the
    // pointer, and error() holds the same text that was logged.
    ASSERT_TRUE(asset);
    EXPECT_FALSE(asset->valid());
    EXPECT_EQ(asset->error(),
              "Bundle/Spine/nothing/nothing_SkeletonData.asset: skeleton file not found");
    EXPECT_TRUE(sink->Contains(asset->error()));
}

}  // namespace
