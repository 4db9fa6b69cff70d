/*
 * Checks loading by address, building prefabs and loading scenes against small fixture files, with
 * engine frames stepped by hand. The Assets fixture points the content root at those files and
 * clears Addressables before and after each test, because both are static state shared by the
 * whole process. ProbeBehaviour is registered so that the fixture files can attach it, and the
 * copies it takes in Awake tell the tests what had been set by then. Loads finish either through
 * Frames or through WaitForCompletion, which needs no frame step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/assets/Addressables.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/FieldBinding.h"
#include "platform/assets/Prefab.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace gdtest {

// Records what its fields held when it woke, to show fields are set before Awake.
class ProbeBehaviour : public gd::Behaviour {
  public:
    std::string label;
    gd::Ref<ProbeBehaviour> partner;
    std::string labelAtAwake;
    bool partnerAtAwake = false;
    void Awake() override {
        labelAtAwake = label;
        partnerAtAwake = static_cast<bool>(partner);
    }
};

}  // namespace gdtest

// The field names registered here are the keys that the fixture files use and that the error texts
// of the broken prefab test quote, so renaming one means changing all three.
GD_REGISTER_TYPE(gdtest::ProbeBehaviour, gd::Behaviour);
GD_REGISTER_FIELDS(gdtest::ProbeBehaviour, gd::Field("label", &gdtest::ProbeBehaviour::label),
                   gd::Field("partner", &gdtest::ProbeBehaviour::partner));

namespace gdtest {
namespace {

class Assets : public EngineTest {
  protected:
    Assets() {
        // The old root has to be read before the next line overwrites it, since the destructor
        // puts it back for later tests.
        saved_ = gd::ContentPaths::authoredRoot();
        gd::ContentPaths::authoredRoot(std::string(GD_TEST_DATA_DIR) + "/assets/fixtures");
        gd::ContentPaths::generatedRoot("");
        gd::Addressables::Clear();
    }
    ~Assets() override {
        gd::Addressables::Clear();
        gd::ContentPaths::authoredRoot(saved_);
        // The generated root returns to the build's constant, not to a value saved beforehand.
        gd::ContentPaths::generatedRoot(GD_GENERATED_CONTENT_DIR);
    }
    std::string saved_;
};

TEST_F(Assets, LoadsArriveInALaterFrameAreCountedAndFreedOnTheLastRelease) {
    std::vector<std::string> freed;
    // The lambda holds freed by reference, so the hook must be removed before the test returns; a
    // later free would otherwise write to a dead vector.
    int hook = gd::Addressables::OnAssetFreed([&](const std::string& a) { freed.push_back(a); });
    auto first = gd::Addressables::LoadAssetAsync<gd::TextAsset>("Bundle/Text/hello.txt");
    std::string got;
    first.Completed([&](gd::AssetHandle<gd::TextAsset> h) { got = h.Result()->text; });
    EXPECT_FALSE(first.IsDone());
    EXPECT_TRUE(got.empty());
    Frames(1);
    EXPECT_EQ(got, "hello\n");
    EXPECT_EQ(first.Status(), gd::AsyncOperationStatus::Succeeded);

    auto second = gd::Addressables::LoadAssetAsync<gd::TextAsset>("Bundle/Text/hello.txt");
    EXPECT_EQ(second.WaitForCompletion().get(),
              first.Result().get());  // the same asset, loaded once
    EXPECT_EQ(gd::Addressables::LoadCount("Bundle/Text/hello.txt"), 2);
    // The count runs 2, 1, 1, 0: the repeated release of the first handle takes nothing, so it
    // cannot use up the load that the second handle still holds.
    gd::Addressables::Release(first);
    gd::Addressables::Release(first);  // a second release of one load does nothing
    EXPECT_EQ(gd::Addressables::LoadCount("Bundle/Text/hello.txt"), 1);
    EXPECT_TRUE(freed.empty());
    gd::Addressables::Release(second);
    EXPECT_EQ(gd::Addressables::LoadCount("Bundle/Text/hello.txt"), 0);
    EXPECT_THAT(freed, ::testing::ElementsAre("Bundle/Text/hello.txt"));
    gd::Addressables::RemoveAssetFreedHook(hook);
}

TEST_F(Assets, MissingAndUnsafeAddressesFailWithoutAnAsset) {
    for (const char* address :
         {"Bundle/Text/none.txt", "../assets/fixtures/Bundle/Text/hello.txt", "/etc/passwd"}) {
        auto h = gd::Addressables::LoadAssetAsync<gd::TextAsset>(address);
        bool called = false;
        // This turns true only if the callback ran and its result was null, so a callback that
        // never comes fails the check as well.
        h.Completed([&](gd::AssetHandle<gd::TextAsset> r) { called = r.Result() == nullptr; });
        Frames(1);
        EXPECT_TRUE(called) << address;
        EXPECT_EQ(h.Status(), gd::AsyncOperationStatus::Failed) << address;
    }
}

TEST_F(Assets, AnInstanceHasEveryFieldAndReferenceSetBeforeItsFirstAwake) {
    auto parent = gd::GameObject::Create("Layer");
    auto h =
        gd::Addressables::InstantiateAsync("Bundle/UIPrefab/Probe.prefab", parent->transform());
    gd::GameObject* go = h.WaitForCompletion().get();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    EXPECT_EQ(go->tag(), "Player");
    auto* probe = go->GetComponent<ProbeBehaviour>();
    EXPECT_EQ(probe->labelAtAwake, "root");
    EXPECT_TRUE(probe->partnerAtAwake);
    auto* leaf = go->transform()->Find("Child/Leaf")->gameObject();
    EXPECT_FALSE(leaf->activeSelf());
    // The partner sits on a deeper object of the same prefab, so the reference has to be resolved
    // after Leaf is built and yet before the root's Awake.
    EXPECT_EQ(probe->partner.get(), leaf->GetComponent<ProbeBehaviour>());
    EXPECT_EQ(go->transform()->Find("Child")->localScale().x, 2);
    EXPECT_EQ(gd::Addressables::LoadCount("Bundle/UIPrefab/Probe.prefab"), 1);

    gd::Ref<gd::GameObject> ref(go);
    EXPECT_TRUE(gd::Addressables::ReleaseInstance(go));
    // The parent came from GameObject::Create, not from InstantiateAsync, so it holds no load to
    // give back and the call returns false.
    EXPECT_FALSE(gd::Addressables::ReleaseInstance(parent));
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gd::Addressables::LoadCount("Bundle/UIPrefab/Probe.prefab"), 0);
}

TEST_F(Assets, ABrokenPrefabNamesFileObjectAndFieldAndKeepsWhatIsValid) {
    auto text = gd::ContentPaths::ReadText("Bundle/UIPrefab/Broken.prefab");
    ASSERT_TRUE(text);
    std::vector<std::string> errors;
    auto prefab = gd::PrefabLoader::Parse(*text, "Bundle/UIPrefab/Broken.prefab", &errors);
    ASSERT_NE(prefab, nullptr);
    // Parse and Instantiate add to the same list, so the expected messages cover both stages. The
    // matcher ignores their order but refuses an extra or repeated one.
    gd::GameObject* go = gd::PrefabLoader::Instantiate(*prefab, nullptr, &errors);
    EXPECT_THAT(
        errors,
        ::testing::UnorderedElementsAre(
            "Bundle/UIPrefab/Broken.prefab: Broken: unknown key \"colour\"",
            "Bundle/UIPrefab/Broken.prefab: Broken: unknown component type \"NoSuchType\"",
            "Bundle/UIPrefab/Broken.prefab: Broken: field \"label\": expected a string",
            "Bundle/UIPrefab/Broken.prefab: Broken: ProbeBehaviour has no field \"missing\"",
            "Bundle/UIPrefab/Broken.prefab: Broken: field \"partner\": unresolved reference "
            "\"Nowhere\""));
    EXPECT_EQ(go->transform()->Find("Kid")->GetComponent<ProbeBehaviour>()->label, "ok");

    // The text is valid JSON but an array, so there is nothing to keep and the result is null. The
    // list still holds the earlier messages, hence the look at the last one.
    EXPECT_EQ(gd::PrefabLoader::Parse("[1, 2]", "x.prefab", &errors), nullptr);
    EXPECT_EQ(errors.back(), "x.prefab: not a JSON object");
}

TEST_F(Assets, ASceneLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = gd::SceneManager::LoadSceneAsync("Tiny");
    // This must be set before the first frame step, or the scene could activate before the checks
    // below.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(host.engine().FindScene("Tiny"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    ASSERT_TRUE(op->isDone());
    gd::Scene* scene = host.engine().FindScene("Tiny");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(op->scene(), scene);
    ASSERT_EQ(scene->rootCount(), 2);
    EXPECT_EQ(scene->GetRootGameObjects()[0]->GetComponent<ProbeBehaviour>()->labelAtAwake, "a");
    EXPECT_NE(host.engine().activeScene(), scene);  // added, not made active

    auto missing = gd::SceneManager::LoadSceneAsync("Nope");
    Frames(2);
    // A missing scene still finishes, so code waiting on isDone does not hang; it has to look at
    // the null scene to notice the failure.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->scene(), nullptr);
    EXPECT_TRUE(Logged("scene \"Nope\" not found"));
}

}  // namespace
}  // namespace gdtest
