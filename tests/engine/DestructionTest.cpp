/*
 * Checks that Destroy only marks an object and that the end of the frame frees it. The tests
 * destroy objects from outside the frame, from Update and through a parent, run one or more
 * frames, then look at gd::Ref handles, which read as null once their object is gone. A shared
 * journal shows the order of the callbacks, and the last test covers objects that outlive their
 * scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/RecordingBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class Destruction : public EngineTest {};

class SelfDestroyer : public gd::Behaviour {
  public:
    int updates = 0;
    // Destroys its own object while that object is being updated, then also the component, which
    // the object's destruction already covers.
    void Update() override {
        ++updates;
        gd::Object::Destroy(gameObject());
        gd::Object::Destroy(gameObject());  // a second destroy does nothing
        gd::Object::Destroy(this);
    }
};

TEST_F(Destruction, DestroyMarksAndTheEndOfTheFrameFrees) {
    auto* go = gd::GameObject::Create("victim");
    gd::Ref<gd::GameObject> ref(go);
    auto* s = go->AddComponent<SelfDestroyer>();
    gd::Ref<SelfDestroyer> sref(s);
    Frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(sref.get(), nullptr);
    EXPECT_TRUE(ref.expired());
    Frames(2);  // nothing left to update, nothing freed twice
}

class DestroyOther : public gd::Behaviour {
  public:
    gd::Ref<gd::GameObject> other;
    bool sawOtherAlive = false;
    void Update() override {
        gd::Object::Destroy(other.get());
        // Evaluated after Destroy in the same Update, so it is true only if the marked object
        // still counts as alive and its name can still be read.
        sawOtherAlive = other && other->name() == "other";
    }
};

TEST_F(Destruction, ADestroyedObjectStaysReadableUntilTheFrameEnds) {
    auto* other = gd::GameObject::Create("other");
    auto* d = gd::GameObject::Create("killer")->AddComponent<DestroyOther>();
    d->other = other;
    Frames(1);
    EXPECT_TRUE(d->sawOtherAlive);
    // The component d sits on "killer", which is not destroyed, so it can still be read after the
    // frame.
    EXPECT_FALSE(d->other);
}

TEST_F(Destruction, DestroyingAParentDestroysChildrenWithTheirCallbacks) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    auto* parent = gd::GameObject::Create("parent");
    auto* child = gd::GameObject::Create("child", parent->transform());
    AddRecorder(parent, jp, "p");
    AddRecorder(child, jp, "c");
    gd::Ref<gd::GameObject> childRef(child);
    // Drops the Awake and OnEnable notes made while the recorders were added.
    j.entries.clear();
    gd::Object::Destroy(parent);
    Frames(1);
    EXPECT_FALSE(childRef);
    // Destroy came before the first frame, yet both objects still get that whole frame. Teardown
    // goes phase by phase, parent first: both OnDisable calls precede the first OnDestroy.
    EXPECT_THAT(j.entries, ::testing::ElementsAre("p.Start", "c.Start", "p.Update", "c.Update",
                                                  "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                                  "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
}

class Spawner : public gd::Behaviour {
  public:
    // Creates a root object in the middle of the destruction pass.
    void OnDestroy() override { gd::GameObject::Create("spawned-while-dying"); }
};

TEST_F(Destruction, DestroyingInsideOnDestroyAndDestroyingASubtreeTwiceAreSafe) {
    auto* a = gd::GameObject::Create("a");
    auto* b = gd::GameObject::Create("b", a->transform());
    b->AddComponent<Spawner>();
    gd::Object::Destroy(b);
    // b is now marked directly and again through its parent. Exactly one root remaining means that
    // b's OnDestroy ran once and that the object it created was not swept away with a.
    gd::Object::Destroy(a);
    Frames(1);
    auto roots = host.engine().activeScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "spawned-while-dying");
}

TEST_F(Destruction, PersistentObjectsSurviveUnloadingTheirScene) {
    auto* scene = host.engine().CreateScene("Game");
    host.engine().SetActiveScene(scene);
    auto* keep = gd::GameObject::Create("keep");
    auto* drop = gd::GameObject::Create("drop");
    // Moves keep into the persistent scene, so unloading "Game" takes only drop.
    gd::Object::DontDestroyOnLoad(keep);
    gd::Ref<gd::GameObject> keepRef(keep), dropRef(drop);
    host.engine().UnloadScene(scene);
    Frames(1);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(host.engine().FindScene("Game"), nullptr);
    EXPECT_EQ(keep->scene(), host.engine().persistentScene());
}

}  // namespace
}  // namespace gdtest
