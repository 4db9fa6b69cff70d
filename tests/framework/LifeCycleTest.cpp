/*
 * Checks the per-frame passes that call Update and LateUpdate on registered objects, and what
 * happens when an object throws or is removed in the middle of one. The small types here write
 * their name and the method into one shared log, and the tests compare that log with the exact
 * sequence expected. Some tests call the passes directly, one goes through InIt and real host
 * frames, and the last lets GameComponent create, register and free the objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/GameComponent.h"
#include "framework/core/InIt.h"
#include "framework/core/LifeCycleComponent.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

// File-wide because the components made by AddComponent<T>() are given no reference to a test's
// locals, and because their destructors must still be able to log.
std::vector<std::string> calls;

struct Both : LW::IUpdate, LW::ILateUpdate {
    std::string name;
    explicit Both(std::string n) : name(std::move(n)) {}
    void Update() override { calls.push_back(name + ".Update"); }
    void LateUpdate() override { calls.push_back(name + ".LateUpdate"); }
};
struct Other : LW::IUpdate {
    void Update() override { calls.push_back("Other.Update"); }
};
struct Failing : LW::IUpdate {
    bool fail = true;
    void Update() override {
        calls.push_back("Failing.Update");
        if (fail) throw std::runtime_error("update failed");
    }
};

class LifeCycle : public GameTest {
  protected:
    // The log outlives each test, so it has to be emptied before the next one starts.
    LifeCycle() { calls.clear(); }
};

TEST_F(LifeCycle, EmptyPassesDoNothing) {
    LW::LifeCycleComponent::Update();
    LW::LifeCycleComponent::LateUpdate();
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifeCycle, OneObjectPerClassAndRemovalByClass) {
    Both first("first"), second("second");
    LW::LifeCycleComponent::AddUpdate(&first);
    LW::LifeCycleComponent::AddUpdate(&second);  // same class: ignored
    LW::LifeCycleComponent::Update();
    EXPECT_THAT(calls, ::testing::ElementsAre("first.Update"));
    LW::LifeCycleComponent::RemoveUpdate(&second);  // removes whichever is registered
    calls.clear();
    LW::LifeCycleComponent::Update();
    EXPECT_TRUE(calls.empty());
}

// Driven through the bootstrap on the headless host, as the game drives it.
TEST_F(LifeCycle, FramePassBeforeAfterFramePassAndAnExceptionCostsOnlyThatFrame) {
    Failing failing;
    Both both("both");
    Other other;
    LW::LifeCycleComponent::AddUpdate(&failing);
    LW::LifeCycleComponent::AddUpdate(&both);
    LW::LifeCycleComponent::AddUpdate(&other);
    LW::LifeCycleComponent::AddLateUpdate(&both);

    auto* go = gd::GameObject::Create("[Lanternworks]");
    go->SetActive(false);  // the bare behaviour, without running start-up
    go->AddComponent<LW::InIt>();
    go->SetActive(true);
    Frames(1);
    // The throw ends the update pass, so both.Update and Other.Update are absent, yet the late
    // pass of the same frame still runs.
    EXPECT_THAT(calls, ::testing::ElementsAre("Failing.Update", "both.LateUpdate"));
    EXPECT_TRUE(Logged("update failed"));

    calls.clear();
    // A throw does not unregister the object: Failing is called again on the next frame, and the
    // two behind it now get their turn.
    failing.fail = false;
    Frames(1);
    EXPECT_THAT(calls, ::testing::ElementsAre("Failing.Update", "both.Update", "Other.Update",
                                              "both.LateUpdate"));
}

struct SelfRemover : LW::IUpdate {
    void Update() override {
        calls.push_back("SelfRemover.Update");
        LW::LifeCycleComponent::RemoveUpdate(this);
    }
};

TEST_F(LifeCycle, ChangesDuringAPassApplyAfterIt) {
    SelfRemover r;
    Other o;
    LW::LifeCycleComponent::AddUpdate(&r);
    LW::LifeCycleComponent::AddUpdate(&o);
    LW::LifeCycleComponent::Update();
    LW::LifeCycleComponent::Update();
    // The first pass logs SelfRemover and then Other, the second only Other. Removal in mid-pass
    // must not make the walk skip the neighbour that follows.
    EXPECT_THAT(calls,
                ::testing::ElementsAre("SelfRemover.Update", "Other.Update", "Other.Update"));
}

// Core components on the heap, owned by the registry, as the game's are. The first removes
// itself and the one after it from inside its own Update.
template <int N>
struct Owned : LW::BaseComponent, LW::IUpdate, LW::ILateUpdate {
    // Registration goes by class, so each N gives a separate class that can be registered beside
    // the others, named C1, C2 and so on.
    std::string name = "C" + std::to_string(N);
    ~Owned() override { calls.push_back("~" + name); }
    void End() override { calls.push_back(name + ".End"); }
    void Update() override {
        calls.push_back(name + ".Update");
        if constexpr (N == 1) {
            LW::GameComponent::RemoveComponent<Owned<1>>();
            LW::GameComponent::RemoveComponent<Owned<2>>();
            // Reads name after the component has removed itself, which works only because the
            // object is kept alive until the pass is over.
            calls.push_back(name + ".Update returns");
        }
    }
    void LateUpdate() override { calls.push_back(name + ".LateUpdate"); }
};

TEST_F(LifeCycle, AComponentRemovedDuringThePassIsNotCalledAgainAndIsFreedAfterIt) {
    LW::GameComponent::AddComponent<Owned<1>>();
    LW::GameComponent::AddComponent<Owned<2>>();
    LW::GameComponent::AddComponent<Owned<3>>();
    LW::LifeCycleComponent::Update();
    calls.push_back("pass over");
    LW::LifeCycleComponent::LateUpdate();
    // End runs inside RemoveComponent, while the destructors wait for the end of the pass. C2 is
    // never updated although it was still due in this pass, and neither removed component appears
    // in the late pass.
    EXPECT_THAT(calls,
                ::testing::ElementsAre("C1.Update", "C1.End", "C2.End", "C1.Update returns",
                                       "C3.Update", "~C1", "~C2", "pass over", "C3.LateUpdate"));
    EXPECT_EQ(LW::LifeCycleComponent::updateCount(), 1);
    EXPECT_EQ(LW::GameComponent::count(), 1);

    // Outside a pass a removed component goes at once, and one added back joins at the end.
    calls.clear();
    // With no pass running, End and the destructor both run before this call returns, so they
    // precede C2.Update in the log. The Owned<2> added next is a new object.
    LW::GameComponent::RemoveComponent<Owned<3>>();
    LW::GameComponent::AddComponent<Owned<2>>();
    LW::LifeCycleComponent::Update();
    EXPECT_THAT(calls, ::testing::ElementsAre("C3.End", "~C3", "C2.Update"));
}

}  // namespace
}  // namespace gdtest
