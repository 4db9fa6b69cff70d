/*
 * Checks how the UI component loads, layers, reopens and destroys panels. Show on a closed panel
 * starts a load that is answered on a later frame, so the tests run a frame before they ask Get
 * for the result; Show on an open panel acts at once. The test panels record what Open hands them,
 * which shows how arguments and continuations travel. Content is looked up under roots that are
 * global settings, so whatever a test redirects has to be put back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <functional>

#include "framework/core/GameComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "framework/ui/UILoadingPanel.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/FieldBinding.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gdtest {

// Panels of the tests' own: they count their opens and keep the arguments of the last one.
class TestMiddlePanel : public LW::BaseUI {
  public:
    // Zero is only the value without an asset; the prefab sets it to 3, which lets a test tell a
    // freshly loaded panel from one that was kept.
    int counter = 0;
    int opens = 0;
    // Each entry holds the exact type that was passed, so a test must pass std::string("x") and
    // not a literal to read it back as std::string.
    std::vector<std::any> last;
    void Open(std::vector<std::any> objs) override {
        ++opens;
        last = std::move(objs);
    }
};
// Adds nothing but a distinct type: Show, Get and Hide pick the panel by class, so two panels open
// side by side need two classes.
class TestHighPanel : public TestMiddlePanel {};
// A panel class with no asset anywhere.
class TestUnshippedPanel : public TestMiddlePanel {};

}  // namespace gdtest

GD_REGISTER_TYPE(gdtest::TestMiddlePanel, LW::BaseUI);
GD_REGISTER_TYPE(gdtest::TestHighPanel, gdtest::TestMiddlePanel);
GD_REGISTER_TYPE(gdtest::TestUnshippedPanel, gdtest::TestMiddlePanel);
// Exposes counter to the prefab data; without it a loaded panel would keep the 0 of the
// initializer.
GD_REGISTER_FIELDS(gdtest::TestMiddlePanel,
                   gd::Field("counter", &gdtest::TestMiddlePanel::counter));

namespace gdtest {
namespace {

class Panels : public GameTest {
  protected:
    Panels() {
        // The tests' panels first, the shipped content behind them.
        gd::ContentPaths::generatedRoot(std::string(GD_TEST_DATA_DIR) + "/framework/fixtures");
        ui = LW::GameComponent::AddComponent<LW::UIComponent>();
    }
    // The root is static and would outlive the test, leaving later ones to search the fixtures
    // folder. This also undoes the redirect made inside the missing-asset test.
    ~Panels() override { gd::ContentPaths::generatedRoot(GD_GENERATED_CONTENT_DIR); }
    template <class T>
    T* Open(auto... args) {
        // The frame after Show lets the load finish. The result is null when the panel has no
        // asset.
        ui->Show<T>(args...);
        Frames(1);
        return ui->Get<T>();
    }
    LW::UIComponent* ui = nullptr;
};

TEST_F(Panels, TheRootEndsWithTheThreeLayersInOrder) {
    ASSERT_TRUE(ui->canvas);
    gd::Transform* c = ui->canvas->transform();
    ASSERT_GE(c->childCount(), 3);
    const int n = c->childCount();
    // Counted from the end, because the canvas may hold other children ahead of the layers.
    EXPECT_EQ(c->GetChild(n - 3)->name(), "Low");
    EXPECT_EQ(c->GetChild(n - 2)->name(), "Middle");
    EXPECT_EQ(c->GetChild(n - 1)->name(), "High");
    EXPECT_TRUE(Logged("UICanvas初始化完成!"));
    EXPECT_TRUE(ui->MainCamera);
    EXPECT_TRUE(ui->eventSystem);
}

TEST_F(Panels, AHighPanelDrawsOverAMiddlePanelOpenedAfterIt) {
    auto* high = Open<TestHighPanel>();
    auto* middle = Open<TestMiddlePanel>();
    ASSERT_TRUE(high && middle);
    EXPECT_EQ(high->transform()->parent(), ui->levels[LW::enmUILevel::High].get());
    EXPECT_EQ(middle->transform()->parent(), ui->levels[LW::enmUILevel::Middle].get());
    gd::DrawList list;
    gd::DrawSources::Collect(list);
    int highAt = -1, middleAt = -1;
    // Later commands paint over earlier ones. Each hit overwrites the index, so it ends at the
    // last command the panel's own object issued, and -1 means it drew nothing.
    for (size_t i = 0; i < list.commands.size(); ++i) {
        if (list.commands[i].sourceObjectId == high->gameObject()->GetInstanceID())
            highAt = static_cast<int>(i);
        if (list.commands[i].sourceObjectId == middle->gameObject()->GetInstanceID())
            middleAt = static_cast<int>(i);
    }
    ASSERT_GE(highAt, 0);
    ASSERT_GE(middleAt, 0);
    EXPECT_GT(highAt, middleAt);
}

TEST_F(Panels, ShowingAnOpenPanelReopensItWithTheNewArguments) {
    auto* p = Open<TestMiddlePanel>(1);
    // No frame is run here: the panel is already open, so Open is called within Show. The new
    // arguments replace the old ones, giving a size of 2 and not 3.
    ui->Show<TestMiddlePanel>(std::string("second"), 2);
    EXPECT_EQ(ui->Get<TestMiddlePanel>(), p);
    EXPECT_EQ(p->opens, 2);
    ASSERT_EQ(p->last.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(p->last[0]), "second");
    EXPECT_EQ(p->gameObject()->name(), "TestMiddlePanel");
}

TEST_F(Panels, ShowsWhileTheAssetLoadsJoinTheLoad) {
    ui->Show<TestMiddlePanel>(1);
    ui->Show<TestMiddlePanel>(2);
    EXPECT_EQ(ui->Get<TestMiddlePanel>(), nullptr);  // loading
    Frames(1);
    auto* p = ui->Get<TestMiddlePanel>();
    ASSERT_NE(p, nullptr);
    // Both waiting shows are replayed on the single instance in call order, so Open ran twice and
    // the arguments of the second call remain.
    EXPECT_EQ(p->opens, 2);
    EXPECT_EQ(std::any_cast<int>(p->last[0]), 2);
    EXPECT_EQ(ui->levels[LW::enmUILevel::Middle]->childCount(), 1);
}

TEST_F(Panels, HidingDestroysSoTheNextShowStartsFromTheAsset) {
    auto* p = Open<TestMiddlePanel>();
    p->counter = 99;
    // A Ref turns false once its object is destroyed, whereas the raw p would dangle. Get is null
    // right after Hide, but the object itself is only checked as gone after a frame.
    gd::Ref<gd::GameObject> first(p->gameObject());
    ui->Hide<TestMiddlePanel>();
    EXPECT_EQ(ui->Get<TestMiddlePanel>(), nullptr);
    ui->Hide<TestMiddlePanel>();  // already closed: nothing
    Frames(1);
    EXPECT_FALSE(first);
    auto* again = Open<TestMiddlePanel>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->counter, 3);
}

TEST_F(Panels, TheChildIndexNumbersRepeatedNamesAndSkipsStandardParts) {
    auto* p = Open<TestMiddlePanel>();
    LW::ObjectList* list = p->objs.get();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> keys;
    for (auto& d : list->objList) keys.push_back(d.key);
    EXPECT_THAT(keys,
                ::testing::ElementsAre("TestMiddlePanel", "Item", "Group", "Item_1", "Item_2"));
    // The number goes into the object's own name as well as the key, so a path lookup has to use
    // the numbered name.
    EXPECT_EQ(p->transform()->Find("Group/Item_1")->name(), "Item_1");
    EXPECT_NE(p->GetObj<gd::Image>("Item"), nullptr);
    // An unknown key yields an entry with a null object; the typed lookup on the panel turns that
    // into null and logs it.
    EXPECT_EQ(list->GetObj("Text").obj.get(), nullptr);
    EXPECT_EQ(p->GetObj<gd::Text>("Text"), nullptr);
    EXPECT_TRUE(Logged("组件获取失败"));
}

TEST_F(Panels, AMissingPanelAssetIsReportedByAddress) {
    ui->Show<LW::UILoadingPanel>();
    Frames(1);
    auto* loading = ui->Get<LW::UILoadingPanel>();
    ASSERT_NE(loading, nullptr);
    loading->UpdateProgressValue(45);
    EXPECT_FLOAT_EQ(loading->BarVaule->fillAmount(), 0.45f);

    gd::ContentPaths::generatedRoot("/nonexistent");
    // The open panel must go first, since Show would otherwise reopen it without looking for the
    // asset.
    ui->Hide<LW::UILoadingPanel>();
    ui->Show<LW::UILoadingPanel>();
    gd::ContentPaths::authoredRoot("/nonexistent");
    Frames(1);
    // Restored here because the fixture's destructor resets only the generated root.
    gd::ContentPaths::authoredRoot(GD_SOURCE_CONTENT_DIR);
    EXPECT_EQ(ui->Get<LW::UILoadingPanel>(), nullptr);
    EXPECT_TRUE(Logged("panel asset not found: Bundle/UIPrefab/UILoadingPanel.prefab"));
}

TEST_F(Panels, APanelThatCannotLoadRunsTheContinuationsOfItsShowsOnce) {
    int ran = 0;
    std::function<void()> next = [&] { ++ran; };
    ui->Show<TestUnshippedPanel>(1, next);
    ui->Show<TestUnshippedPanel>(next);  // joins the load
    // An empty std::function throws when called, so it has to be passed over. Of the three shows
    // only the first two count, which makes ran 2.
    ui->Show<TestUnshippedPanel>(std::string("no continuation"), std::function<void()>());
    EXPECT_EQ(ran, 0) << "not before the load has answered";
    Frames(1);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(ui->Get<TestUnshippedPanel>(), nullptr);
    EXPECT_TRUE(Logged("panel asset not found: Bundle/UIPrefab/TestUnshippedPanel.prefab"));
    Frames(2);
    EXPECT_EQ(ran, 2) << "once each";

    // A panel that opens is handed its continuation; the manager does not run it.
    auto* p = Open<TestMiddlePanel>(next);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ran, 2);
    ASSERT_EQ(p->last.size(), 1u);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so this
    // checks that the continuation arrived as a std::function<void()>.
    EXPECT_NE(std::any_cast<std::function<void()>>(&p->last[0]), nullptr);
}

TEST_F(Panels, PromptsFloatUpFadeAndReturnToThePool) {
    auto* prompt = Open<LW::UIGeneralPromptPanel>(std::string("Reward Video Not Available"));
    ASSERT_NE(prompt, nullptr);
    ui->Show<LW::UIGeneralPromptPanel>(std::string("again"));
    std::vector<gd::Text*> texts;
    for (auto* t : prompt->gameObject()->GetComponentsInChildren<gd::Text>())
        if (t->gameObject()->activeInHierarchy()) texts.push_back(t);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text(), "Reward Video Not Available");
    EXPECT_EQ(texts[1]->text(), "again");
    Advance(0.5);
    // The text's parent is the copy that moves. Halfway through its flight it has risen by more
    // than 10 but less than 100.
    const float y = texts[0]->transform()->parent()->localPosition().y;
    EXPECT_GT(y, 10);
    EXPECT_LT(y, 100);
    Advance(0.6);
    int floating = 0;
    for (auto* t : prompt->gameObject()->GetComponentsInChildren<gd::Text>())
        if (t->gameObject()->activeInHierarchy()) ++floating;
    // At 1.1 s both copies are inactive but still exist, ready for the next show.
    EXPECT_EQ(floating, 0);
    ui->Show<LW::UIGeneralPromptPanel>(std::string("reused"));
    // Without reuse the third prompt would have made a fourth child.
    EXPECT_EQ(prompt->transform()->childCount(), 3);  // the template and the two pooled copies
}

}  // namespace
}  // namespace gdtest
