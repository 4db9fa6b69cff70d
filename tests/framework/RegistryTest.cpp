/*
 * Tests start-up and the static component registry against a live engine. The bootstrap tests run
 * LW::InIt::Main and then read its effects from the log, the registry counts and the persistent
 * scene. The registry tests add and remove a probe component that records, from inside its own
 * callbacks, whether it can still be found. Registry, dispatcher and trace are all static state,
 * so the expected counts hold only from the fixture's fresh start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/CoroutineHelper.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/core/LifeCycleComponent.h"
#include "framework/event/EventComponent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

// Lives for the whole process, so a test that compares the contents has to clear it first.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Being an IUpdate as well as a component is what puts it in the per-frame dispatcher, so adding
// it raises updateCount() by one.
class Probe : public LW::BaseComponent, public LW::IUpdate {
  public:
    int inits = 0;
    bool foundItselfDuringInIt = false;
    void InIt() override {
        ++inits;
        // True only if the registry stored the component before calling InIt.
        foundItselfDuringInIt = LW::GameComponent::GetComponent<Probe>() == this;
    }
    void Update() override { Trace().push_back("Probe.Update"); }
    void End() override {
        // Still registered, and still in the frame dispatcher, while it ends.
        Trace().push_back(LW::GameComponent::GetComponent<Probe>() == this ? "End(registered)"
                                                                           : "End(gone)");
        // Read inside End, so 1 means the dispatcher had not dropped the component yet.
        Trace().push_back("updates=" + std::to_string(LW::LifeCycleComponent::updateCount()));
    }
};

class Bootstrap : public GameTest {};

TEST_F(Bootstrap, StartUpCreatesTheEightComponentsInOrderOnAPersistentObject) {
    LW::InIt::Main();
    const std::vector<std::string> expected = {
        "component created: EventComponent",
        "component created: UIComponent",
        "component created: DataComponent",
        "component created: SceneComponent",
        "component created: AudioComponent",
        "component created: VibrationComponent",
        "component created: CosPlayComponent",
        "component created: GoogleMobileorFirebaseComponent"};
    // Keeps only the creation messages, in log order, so other start-up logging cannot disturb the
    // comparison.
    std::vector<std::string> created;
    for (auto& t : log->Texts())
        if (t.rfind("component created: ", 0) == 0) created.push_back(t);
    EXPECT_EQ(created, expected);
    EXPECT_EQ(LW::GameComponent::count(), 8);
    EXPECT_NE(LW::GameEntity::Event(), nullptr);
    EXPECT_NE(LW::GameEntity::Google(), nullptr);
    EXPECT_EQ(gd::Application::targetFrameRate(), 30);
    EXPECT_FALSE(gd::Input::multiTouchEnabled());
    // Only the services component is a per-frame object.
    EXPECT_EQ(LW::LifeCycleComponent::updateCount(), 1);
    EXPECT_EQ(LW::LifeCycleComponent::lateUpdateCount(), 0);

    gd::GameObject* bootstrap = nullptr;
    for (auto* root : host.engine().persistentScene()->GetRootGameObjects())
        if (root->name() == "[Lanternworks]") bootstrap = root;
    ASSERT_NE(bootstrap, nullptr);
    EXPECT_NE(bootstrap->GetComponent<LW::InIt>(), nullptr);
}

TEST_F(Bootstrap, TheBootstrapAndItsRoutinesSurviveASceneSwitch) {
    LW::InIt::Main();
    int ticks = 0;
    // The counter is passed as a parameter, not captured: the lambda is a temporary that is gone
    // after this statement, while parameters are copied into the coroutine's own frame.
    LW::CoroutineHelper::StartCoroutine([](int* n) -> gd::Routine {
        for (;;) {
            ++*n;
            co_await gd::NextFrame{};
        }
    }(&ticks));
    auto* game = host.engine().CreateScene("Game");
    host.engine().UnloadScene(host.engine().FindScene("Boot"));
    host.engine().SetActiveScene(game);
    Frames(3);
    // One tick when the routine starts, then one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    EXPECT_NE(LW::CoroutineHelper::instance.get(), nullptr);
}

TEST_F(Bootstrap, QuittingBeforeTheDataComponentExistsSavesNothingAndRaisesNothing) {
    auto* go = gd::GameObject::Create("[Lanternworks]");
    go->SetActive(false);  // no start-up: the facade stays empty
    go->AddComponent<LW::InIt>();
    // Quitting runs with no data component registered, so the save on quit has to cope with a null
    // facade entry.
    host.Quit();
    EXPECT_EQ(LW::GameEntity::Data(), nullptr);
    EXPECT_FALSE(Logged("exception"));
}

TEST_F(Bootstrap, RoutinesWithoutAHostFailWithTheFrameworksMessage) {
    try {
        LW::CoroutineHelper::StartCoroutine([]() -> gd::Routine { co_return; }());
        // Reached only if nothing was thrown; without it a silent success would pass the test.
        FAIL() << "expected an exception";
    } catch (const LW::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "CoroutineManager instance is not set!");
    }
}

class Registry : public GameTest {};

TEST_F(Registry, RegistrationComesBeforeInItAndASecondAddReturnsTheSameInstance) {
    auto* p = LW::GameComponent::AddComponent<Probe>();
    EXPECT_TRUE(p->foundItselfDuringInIt);
    EXPECT_EQ(LW::GameComponent::AddComponent<Probe>(), p);
    EXPECT_EQ(p->inits, 1);
    // Still 1 after two adds, so the second did not enter the dispatcher again.
    EXPECT_EQ(LW::LifeCycleComponent::updateCount(), 1);
}

TEST_F(Registry, RemovingAPerFrameComponentEndsItBeforeUnregistering) {
    Trace().clear();
    LW::GameComponent::RemoveComponent<Probe>();  // never added: nothing
    EXPECT_TRUE(Trace().empty());
    LW::GameComponent::AddComponent<Probe>();
    LW::GameComponent::RemoveComponent<Probe>();
    EXPECT_THAT(Trace(), ::testing::ElementsAre("End(registered)", "updates=1"));
    EXPECT_EQ(LW::GameComponent::GetComponent<Probe>(), nullptr);
    EXPECT_EQ(LW::LifeCycleComponent::updateCount(), 0);
    // Drives the dispatcher directly: a leftover entry would push "Probe.Update" and make the
    // trace three long.
    LW::LifeCycleComponent::Update();
    EXPECT_EQ(Trace().size(), 2u);
}

}  // namespace
}  // namespace gdtest
