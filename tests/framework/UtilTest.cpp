/*
 * Tests the general helpers: searching and clearing object trees, small calculations, type
 * queries, file operations and singletons. Object tests build a small tree and inspect it after
 * the call, stepping a frame where destruction is deferred. File tests work in a temporary folder
 * owned by their fixture. Several expectations depend on what earlier calls in the same test left
 * behind, so their order matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/DataComponent.h"
#include "framework/core/IUpdate.h"
#include "framework/core/Singleton.h"
#include "framework/util/FileManagement.h"
#include "framework/util/IEnumerableExtension.h"
#include "framework/util/ReflectionGetTypes.h"
#include "framework/util/Util.h"
#include "framework/util/WindowGetPath.h"
#include "platform/device/Device.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

namespace fs = std::filesystem;

class Utilities : public GameTest {};

TEST_F(Utilities, FindObjSearchesItselfThenActiveDescendantsDepthFirst) {
    auto* root = gd::GameObject::Create("root");
    auto* a = gd::GameObject::Create("a", root->transform());
    auto* hidden = gd::GameObject::Create("hidden", root->transform());
    hidden->SetActive(false);
    gd::GameObject::Create("target", hidden->transform());
    auto* deep = gd::GameObject::Create("target", a->transform());
    // Three objects now share the name: one under a, one under the inactive hidden, and this
    // direct child of root.
    gd::GameObject::Create("target", root->transform());

    EXPECT_EQ(LW::Util::FindObj(root->transform(), "root"), root->transform());
    // Depth first goes down into a before trying root's later children, so the deeper match wins
    // over the direct child.
    EXPECT_EQ(LW::Util::FindObj(root->transform(), "target"), deep->transform());
    EXPECT_EQ(LW::Util::FindObj(root->transform(), "missing"), nullptr);
    EXPECT_EQ(LW::Util::FindObj(root, "a"), a);
    // The object named a exists but has no Behaviour, so the typed search answers null.
    EXPECT_EQ(LW::Util::FindObj<gd::Behaviour>(root->transform(), "a"), nullptr);
}

TEST_F(Utilities, DestoryAllChildLeavesTheChildrenBeforeTheStartIndex) {
    auto* root = gd::GameObject::Create("root");
    for (int i = 0; i < 4; ++i) gd::GameObject::Create("c" + std::to_string(i), root->transform());
    // Start index 1 spares c0 and marks c1, c2 and c3 for destruction.
    LW::Util::DestoryAllChild(root->transform(), 1);
    EXPECT_EQ(root->transform()->childCount(), 4);  // until the frame ends
    Frames(1);
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->name(), "c0");

    // Root now holds c0 and three new children, so start index 2 switches off indices 2 and 3 and
    // leaves 0 and 1 alone.
    for (int i = 0; i < 3; ++i) gd::GameObject::Create("d", root->transform());
    LW::Util::ActiveAllChild(root->transform(), false, 2);
    EXPECT_TRUE(root->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(root->transform()->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FALSE(root->transform()->GetChild(3)->gameObject()->activeSelf());
}

TEST_F(Utilities, GetAttachesOnlyWhenMissing) {
    auto* go = gd::GameObject::Create("holder");
    auto* first = LW::Util::Get<gd::Behaviour>(go);
    EXPECT_EQ(LW::Util::Get<gd::Behaviour>(go), first);
    EXPECT_EQ(go->GetComponents<gd::Behaviour>().size(), 1u);
}

TEST_F(Utilities, SmallFunctions) {
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5 * 2
    // = 1.
    const gd::Vector3 p =
        LW::Utils::CalculateQuadraticBezierPoint(0.5f, {0, 0, 0}, {1, 2, 0}, {2, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 0);
    // At t = 1 only the end point has weight, so the result equals it exactly.
    EXPECT_EQ(LW::Utils::CalculateQuadraticBezierPoint(1, {0, 0}, {1, 2}, {2, 0}),
              gd::Vector3(2, 0));

    // The call itself records the start: the first answer is false and the following ones are
    // true, so these lines cannot be reordered.
    EXPECT_FALSE(LW::Util::IsFirstStart());
    EXPECT_TRUE(LW::Util::IsFirstStart());
    EXPECT_TRUE(LW::Util::IsFirstStart());

    gd::Device::SetOffline(true);
    // Util and Utils report the same state with different codes, n0 and T0 when offline.
    EXPECT_EQ(LW::Util::GetNetworkState(), "n0");
    EXPECT_EQ(LW::Utils::GetNetworkState(), "T0");
    gd::Device::SetOffline(false);
    // Whether the machine running the test is online is unknown, so either answer is accepted and
    // the other helper only has to agree with it.
    const std::string state = LW::Utils::GetNetworkState();
    EXPECT_TRUE(state == "T0" || state == "T1") << state;  // desktop: no carrier network
    EXPECT_EQ(LW::Util::GetNetworkState(), state == "T1" ? "n1" : "n0");

    std::vector<int> v{1, 2, 3};
    int sum = 0;
    // Comparing addresses shows that the same container comes back, not a copy, so calls can be
    // chained.
    EXPECT_EQ(&LW::IEnumerableExtension::RunMethod(v, [&](int x) { sum += x; }), &v);
    EXPECT_EQ(sum, 6);

    EXPECT_TRUE(LW::WindowGetPath::OpenFile().empty());
    EXPECT_TRUE(LW::WindowGetPath::SaveFile().empty());
    EXPECT_EQ(LW::OpenFileName().initialDir, "C:\\");
}

TEST_F(Utilities, TypeQueriesReadTheRegistry) {
    auto names = [](const std::vector<const gd::TypeInfo*>& types) {
        std::vector<std::string> out;
        for (auto* t : types) out.push_back(t->name);
        return out;
    };
    auto children = names(LW::ReflectionGetTypes::ClassGetAllChild(typeid(LW::BaseComponent)));
    for (const char* c :
         {"EventComponent", "UIComponent", "DataComponent", "SceneComponent", "AudioComponent",
          "VibrationComponent", "CosPlayComponent", "GoogleMobileorFirebaseComponent"})
        EXPECT_THAT(children, ::testing::Contains(c));
    // Transform is an engine type that does not derive from BaseComponent, so it shows the query
    // really filters.
    EXPECT_THAT(children, ::testing::Not(::testing::Contains("Transform")));
    EXPECT_THAT(names(LW::ReflectionGetTypes::InterfaceGetAllChild<LW::IUpdate>()),
                ::testing::Contains("GoogleMobileorFirebaseComponent"));
}

class FileOps : public GameTest {
  protected:
    // A folder that does not exist yet, in a temporary one.
    TempDir temp{"gd-fileops"};
    // Initialised from temp, so it must stay declared after it.
    fs::path dir = temp / "ops";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it. The folder must already exist.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FileOps, FoldersListingsAndCopiesThatNeverOverwrite) {
    // The result tells whether the folder was already there: false on the call that creates it,
    // true on the next.
    EXPECT_FALSE(LW::FileManagement::CreatFolder((dir / "a").string()));
    EXPECT_TRUE(LW::FileManagement::CreatFolder((dir / "a").string()));
    // With no b to rename, the call creates b and returns false; the second call finds b and
    // renames it to c.
    EXPECT_FALSE(LW::FileManagement::ChangeFolderName((dir / "b").string(), (dir / "c").string()));
    EXPECT_TRUE(fs::is_directory(dir / "b"));
    EXPECT_TRUE(LW::FileManagement::ChangeFolderName((dir / "b").string(), (dir / "c").string()));
    EXPECT_THAT(LW::FileManagement::GetPathDirectoriesName(dir.string()),
                ::testing::ElementsAre("a", "c"));
    EXPECT_TRUE(LW::FileManagement::GetPathFilesName((dir / "none").string()).empty());

    Write(dir / "a" / "save.txt", "new");
    Write(dir / "c" / "save.txt", "old");
    // This form takes two folders and a file name; the save.txt already in c keeps its old text.
    LW::FileManagement::CopyFile((dir / "a").string(), (dir / "c").string(), "save.txt");
    EXPECT_EQ(Read(dir / "c" / "save.txt"), "old");
    // This form takes a full file path and a target folder, and the copy keeps its file name.
    LW::FileManagement::CopyFile((dir / "a" / "save.txt").string(), dir.string());
    EXPECT_EQ(Read(dir / "save.txt"), "new");
    EXPECT_THAT(LW::FileManagement::GetPathFilesName(dir.string()),
                ::testing::ElementsAre("save.txt"));
}

class Lonely : public LW::Singleton<Lonely> {};
GD_REGISTER_TYPE(gdtest::Lonely, gd::Behaviour);

TEST_F(Utilities, SingletonCreatesOnePersistentInstance) {
    Lonely* a = Lonely::Instance();
    EXPECT_EQ(Lonely::Instance(), a);
    EXPECT_EQ(a->name(), "Lonely");
    EXPECT_EQ(a->gameObject()->scene(), host.engine().persistentScene());
    // A plain struct, not an engine component, so GameController has to hold it without a game
    // object.
    struct Plain {
        int n = 0;
    };
    // Written through one Instance() call and read through another, so both must reach the same
    // object.
    LW::GameController<Plain>::Instance()->n = 5;
    EXPECT_EQ(LW::GameController<Plain>::Instance()->n, 5);
}

}  // namespace
}  // namespace gdtest
