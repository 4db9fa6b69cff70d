/*
 * Pins down the order in which the engine calls behaviours, hooks and routines within a frame.
 * Recorders write each callback into a shared journal, which the tests clear before the part they
 * want to compare with an exact list. Further tests cover objects that are inactive, disabled or
 * throwing, the pause and quit messages, and the virtual clock, which gives every frame the same
 * length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/RecordingBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

using ::testing::ElementsAre;

class FrameOrder : public EngineTest {};

// Leaves one note in each of two frames and then finishes, which is why the third frame of the
// test below has no EndOfFrame entry.
gd::Routine EndOfFrameNotes(RecordingBehaviour* self) {
    co_await gd::EndOfFrame{};
    self->Note("EndOfFrame");
    co_await gd::EndOfFrame{};
    self->Note("EndOfFrame");
}

// One frame, as the loop describes it: created and enabled at once, Start before the first
// Update, Update before LateUpdate, end-of-frame routines after both, and destruction last.
TEST_F(FrameOrder, CallbacksFollowTheFrame) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    auto* go = gd::GameObject::Create("probe");
    auto* r = AddRecorder(go, jp);
    EXPECT_THAT(j.entries, ElementsAre("Awake", "OnEnable"));

    j.entries.clear();
    // Tick hooks run between Update and LateUpdate, Render hooks after LateUpdate but before the
    // end-of-frame routines.
    host.engine().AddHook(gd::FrameStage::Tick, [&] { j.Add("Tick"); });
    host.engine().AddHook(gd::FrameStage::Render, [&] { j.Add("Render"); });
    r->StartCoroutine(EndOfFrameNotes(r));
    Frames(1);
    EXPECT_THAT(j.entries,
                ElementsAre("Start", "Update", "Tick", "LateUpdate", "Render", "EndOfFrame"));

    j.entries.clear();
    Frames(1);
    EXPECT_THAT(j.entries, ElementsAre("Update", "Tick", "LateUpdate", "Render", "EndOfFrame"));

    j.entries.clear();
    gd::Object::Destroy(go);  // it lives through this frame and goes at its end
    Frames(1);
    EXPECT_THAT(j.entries,
                ElementsAre("Update", "Tick", "LateUpdate", "Render", "OnDisable", "OnDestroy"));
    j.entries.clear();
    Frames(1);
    // The hooks belong to the engine and not to the probe, so they go on after it is destroyed.
    EXPECT_THAT(j.entries, ElementsAre("Tick", "Render"));
}

TEST_F(FrameOrder, InactiveObjectWakesWhenActivatedAndStartsBeforeItsFirstUpdate) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    auto* parent = gd::GameObject::Create("parent");
    // The parent is switched off before the child exists, so the child is never active in the
    // hierarchy, even when AddRecorder switches it back on. Its Awake therefore has to wait.
    parent->SetActive(false);
    auto* child = gd::GameObject::Create("child", parent->transform());
    AddRecorder(child, jp);
    Frames(2);
    EXPECT_TRUE(j.entries.empty());

    parent->SetActive(true);
    // Activation wakes the child at once, with no frame in between; only Start waits for the next
    // frame.
    EXPECT_THAT(j.entries, ElementsAre("Awake", "OnEnable"));
    Frames(1);
    EXPECT_THAT(j.entries, ElementsAre("Awake", "OnEnable", "Start", "Update", "LateUpdate"));

    j.entries.clear();
    parent->SetActive(false);
    Frames(1);
    EXPECT_THAT(j.entries, ElementsAre("OnDisable"));
}

TEST_F(FrameOrder, DisabledBehaviourGetsNoFrameCallbacks) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    auto* r = AddRecorder(gd::GameObject::Create("probe"), jp);
    // Disabled before any frame has run, so Start is still owed. It comes after the later
    // OnEnable, in the first frame in which the behaviour is enabled.
    r->enabled(false);
    j.entries.clear();
    Frames(2);
    EXPECT_TRUE(j.entries.empty());
    r->enabled(true);
    Frames(1);
    EXPECT_THAT(j.entries, ElementsAre("OnEnable", "Start", "Update", "LateUpdate"));
}

class Thrower : public gd::Behaviour {
  public:
    int calls = 0;
    void Update() override {
        // Counted before the throw, so calls shows how often Update was entered.
        ++calls;
        throw std::runtime_error("boom");
    }
};
class Counter : public gd::Behaviour {
  public:
    int calls = 0;
    void Update() override { ++calls; }
};

TEST_F(FrameOrder, AnExceptionInOneUpdateIsLoggedAndEverythingGoesOn) {
    auto* t = gd::GameObject::Create("faulty")->AddComponent<Thrower>();
    auto* c = gd::GameObject::Create("healthy")->AddComponent<Counter>();
    // Three calls on each side show that the thrower is not switched off after its first exception
    // and that the behaviour created after it still gets its turn.
    Frames(3);
    EXPECT_EQ(t->calls, 3);
    EXPECT_EQ(c->calls, 3);
    EXPECT_TRUE(Logged("exception in faulty.Update: boom"));
}

TEST_F(FrameOrder, PauseAndQuitReachEveryAwakeBehaviour) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    AddRecorder(gd::GameObject::Create("a"), jp, "a");
    AddRecorder(gd::GameObject::Create("b"), jp, "b");
    j.entries.clear();
    host.engine().SendApplicationPause(true);
    host.engine().SendApplicationPause(false);
    host.Quit();
    host.Quit();  // once only
    EXPECT_THAT(j.entries, ElementsAre("a.Pause(true)", "b.Pause(true)", "a.Pause(false)",
                                       "b.Pause(false)", "a.Quit", "b.Quit"));
}

TEST_F(FrameOrder, VirtualClockAdvancesOnePeriodPerFrame) {
    Frames(30);
    EXPECT_NEAR(gd::Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(gd::Time::deltaTime(), 1.0 / 30, 1e-6);
    EXPECT_EQ(gd::Time::frameCount(), 30);
    // With the scale at 0, three more frames add 3/30 = 0.1 s to the unscaled time only: 1.1
    // against an unchanged 1.0.
    gd::Time::timeScale(0);
    Frames(3);
    EXPECT_NEAR(gd::Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(gd::Time::unscaledTime(), 1.1, 1e-9);
}

}  // namespace
}  // namespace gdtest
