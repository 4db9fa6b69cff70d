// Playback on tracks: when Complete fires, what replacing and clearing do, and handlers that
// change the state from inside its update.
#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "SkeletonFixture.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"

namespace {

constexpr float kFrame = 1.0f / 30;

struct Playback : ::testing::Test {
    std::shared_ptr<const gd::SkeletonData> data = gdtest::LoadRig();
    gd::AnimationState state{data};
    gd::Skeleton skeleton{data};
    int frame = 0;

    Playback() { skeleton.SetSkin("skin_1"); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            state.Update(kFrame);
            state.Apply(skeleton);
        }
    }
};

TEST_F(Playback, OnceCompletesExactlyOnceAtItsDuration) {
    std::vector<int> completedAt;
    auto entry = state.SetAnimation(0, "once", false);  // 1 s long
    entry->Complete += [&](gd::TrackEntry& e) {
        EXPECT_EQ(&e, entry.get());
        completedAt.push_back(frame);
    };
    Frames(29);
    EXPECT_TRUE(completedAt.empty()) << "completed before its duration";
    Frames(1);
    ASSERT_EQ(completedAt, std::vector<int>{30});
    Frames(90);
    EXPECT_EQ(completedAt, std::vector<int>{30}) << "a finished playback completed again";
    // It holds its last frame.
    EXPECT_FLOAT_EQ(skeleton.FindBone("body")->rotation, 90);
    EXPECT_EQ(state.GetCurrent(0), entry);
}

TEST_F(Playback, LoopedNeverCompletesAndWraps) {
    int completions = 0;
    auto entry = state.SetAnimation(0, "spin", true);  // 0.5 s long
    entry->Complete += [&](gd::TrackEntry&) { ++completions; };
    state.Complete += [&](gd::TrackEntry&) { ++completions; };
    Frames(100);  // more than six loops
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(entry->AnimationTime(), std::fmod(100.0 / 30, 0.5), 1e-4);
}

TEST_F(Playback, ReplacedOrClearedPlaybacksNeverComplete) {
    int completions = 0, ends = 0;
    auto first = state.SetAnimation(0, "once", false);
    first->Complete += [&](gd::TrackEntry&) { ++completions; };
    first->End += [&](gd::TrackEntry&) { ++ends; };
    Frames(10);
    auto second = state.SetAnimation(0, "short", false);
    second->Complete += [&](gd::TrackEntry&) { ++completions; };
    second->End += [&](gd::TrackEntry&) { ++ends; };
    EXPECT_TRUE(first->isEnded());
    EXPECT_EQ(ends, 1);
    state.ClearTracks();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    Frames(60);
    EXPECT_EQ(completions, 0);
    // With nothing playing the skeleton is back in its setup pose.
    EXPECT_FLOAT_EQ(skeleton.FindBone("body")->rotation, 0);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->x, 20);
}

TEST_F(Playback, HandlersMayStartTheNextAnimation) {
    // The combat states chain playbacks from completion handlers: kick, then the await loop.
    std::vector<std::string> log;
    auto kick = state.SetAnimation(0, "short", false);
    kick->Complete += [&](gd::TrackEntry&) {
        log.push_back("short done at " + std::to_string(frame));
        auto next = state.SetAnimation(0, "once", false);
        next->Complete +=
            [&](gd::TrackEntry&) { log.push_back("once done at " + std::to_string(frame)); };
    };
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"short done at 6", "once done at 36"}));
}

TEST_F(Playback, AHandlerThatReplacesAnotherTracksPlaybackStopsItsCompletion) {
    // Both end in the same update; track 0's handler replaces track 1 before its event is due.
    int track1Completions = 0;
    auto a = state.SetAnimation(0, "short", false);
    auto b = state.SetAnimation(1, "short", false);
    b->Complete += [&](gd::TrackEntry&) { ++track1Completions; };
    a->Complete += [&](gd::TrackEntry&) { state.SetAnimation(1, "spin", true); };
    Frames(10);
    EXPECT_EQ(track1Completions, 0);
    EXPECT_EQ(state.GetCurrent(1)->animationName(), "spin");
}

TEST_F(Playback, QueuedAnimationStartsWhenTheCurrentOneEnds) {
    state.SetAnimation(0, "short", false);
    auto queued = state.AddAnimation(0, "spin", true);
    Frames(5);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "short");
    Frames(1);  // 0.2 s
    EXPECT_EQ(state.GetCurrent(0), queued);
    EXPECT_NEAR(queued->trackTime(), 0, 1e-4);
}

TEST_F(Playback, LaterTracksOverrideEarlierOnes) {
    state.SetAnimation(0, "once", false);
    state.SetAnimation(1, "short", false);
    Frames(6);
    EXPECT_NEAR(skeleton.FindBone("body")->rotation, 18, 1e-3);  // track 0 still poses its bone
    EXPECT_NEAR(skeleton.FindBone("arm")->x, 30, 1e-3);          // track 1 at its end
}

TEST_F(Playback, TimelinesApplyRelativeToTheSetupPose) {
    // Rotation and translation add to the setup values, scale multiplies them (the arm's setup
    // x scale is 2), and the next frame starts again from the setup pose.
    state.SetAnimation(0, "grow", false);
    state.SetAnimation(1, "short", false);
    Frames(30);
    const gd::Bone* arm = skeleton.FindBone("arm");
    EXPECT_NEAR(arm->scaleX, 3, 1e-4);
    EXPECT_NEAR(arm->scaleY, 0.5f, 1e-4);
    EXPECT_NEAR(arm->x, 30, 1e-4);
    state.ClearTrack(0);
    Frames(1);
    EXPECT_NEAR(arm->scaleX, 2, 1e-4);
    EXPECT_NEAR(arm->x, 30, 1e-4);  // track 1 still holds its last frame
}

TEST_F(Playback, UnknownAnimationIsLoggedAndStillCompletes) {
    auto sink = std::make_shared<gd::CaptureLogSink>();
    gd::Debug::AddSink(sink);
    int completions = 0;
    auto entry = state.SetAnimation(0, "kick", false);
    ASSERT_NE(entry, nullptr);
    entry->Complete += [&](gd::TrackEntry&) { ++completions; };
    Frames(1);
    gd::Debug::RemoveSink(sink);
    EXPECT_TRUE(sink->Contains("skeleton rig: no animation \"kick\""));
    EXPECT_EQ(completions, 1);
}

TEST_F(Playback, SlotTimelinesSwitchAttachmentsAndColours) {
    state.SetAnimation(0, "blink", false);
    const gd::Slot* head = skeleton.FindSlot("head");
    Frames(3);  // 0.1 s
    EXPECT_EQ(head->attachmentName, "head");
    Frames(12);  // 0.5 s: stepped switch
    EXPECT_EQ(head->attachmentName, "head_closed");
    ASSERT_TRUE(head->attachment);
    EXPECT_EQ(head->attachment->name, "head_closed");
    EXPECT_NEAR(head->color.r, 0.5f, 1e-3);
    Frames(9);  // 0.8 s: hidden
    EXPECT_EQ(head->attachment, nullptr);
}

}  // namespace
