/*
 * Checks a page-by-page scroller and a pool of template copies by building small scenes in code,
 * letting frames or time pass and comparing the result. The pager fixture keeps each centring
 * report as a (new, previous) pair, so a test can compare the whole history, including reports
 * that must not appear. The pool tests spawn from an inactive template, look at identity, activity
 * and parent, and change a copy to see that the template keeps its own state.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/ObjectPool.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {
class PagerTest : public UiTest {
  protected:
    PagerTest() {
        auto* viewport = RectTransform::Create("snap", canvasRect, {600, 400});
        // The pages have no graphic of their own, so this image is what a touch inside the
        // viewport can land on.
        viewport->gameObject()->AddComponent<Image>()->color({1, 1, 1, 0.1f});
        viewport->gameObject()->AddComponent<RectMask2D>();
        auto* content = RectTransform::Create("Content", viewport, {600, 400});
        for (int i = 0; i < 3; ++i)
            RectTransform::Create("Page" + std::to_string(i), content, {600, 400});
        snap = viewport->gameObject()->AddComponent<ScrollSnap>();
        snap->content = Ref<RectTransform>(content);
        // Added before the first frame, so a report made at start would be in the history too. The
        // expected histories begin with {1, 0}, so settling on page 0 at start must stay silent.
        snap->onPanelCentered.AddListener(
            [this](int now, int before) { reports.emplace_back(now, before); });
        Frames(1);  // the pager starts
    }
    // 0 with page 0 centred and 600 less for each page further on, so page 1 sits at -600.
    float ContentX() const { return snap->content->anchoredPosition().x; }
    ScrollSnap* snap = nullptr;
    std::vector<std::pair<int, int>> reports;
};
}  // namespace

TEST_F(PagerTest, CentringAPageAnimatesThereAndReportsNewAndPrevious) {
    EXPECT_EQ(snap->CenteredPanel(), 0);
    snap->GoToPanel(1);
    Frames(2);
    EXPECT_TRUE(reports.empty());  // still on its way
    EXPECT_LT(ContentX(), 0);
    EXPECT_GT(ContentX(), -600);
    Advance(0.5);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_NEAR(ContentX(), -600, 1e-3f);
    EXPECT_EQ(snap->CenteredPanel(), 1);

    // Beyond the last page: clamped; the page already centred is not reported again.
    snap->GoToPanel(7);
    Advance(0.5);
    snap->GoToPanel(2);
    Advance(0.5);
    // Two of the three requests add entries: 7 is cut to index 2, the last of three pages, and
    // gives {2, 1}, while the request for 2 finds it centred.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
}

TEST_F(PagerTest, SwipesSnapToTheNextPageAndShortDragsSnapBack) {
    // The viewport is centred on the canvas and spans x 60 to 660, so both ends of each drag in
    // this test lie inside it.
    pointer::DragBetween(host, {500, 640}, {300, 640});  // a third of a page to the left
    Advance(0.5);
    EXPECT_EQ(snap->CenteredPanel(), 1);
    EXPECT_NEAR(ContentX(), -600, 1e-3f);

    pointer::DragBetween(host, {300, 640}, {340, 640});  // a nudge back: under the swipe threshold
    Advance(0.5);
    EXPECT_EQ(snap->CenteredPanel(), 1);
    EXPECT_NEAR(ContentX(), -600, 1e-3f);

    pointer::DragBetween(host, {100, 640}, {650, 640});  // a long swipe right
    Advance(0.5);
    EXPECT_EQ(snap->CenteredPanel(), 0);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));
}

TEST_F(PagerTest, PageAskedForBeforeTheFirstFrameWins) {
    // As a board that opens on its second page does, before its first frame; with and without
    // the animation.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "animated");
        auto* viewport = RectTransform::Create("snap2", canvasRect, {600, 400});
        auto* content = RectTransform::Create("Content", viewport, {600, 400});
        for (int i = 0; i < 2; ++i) RectTransform::Create("P", content, {600, 400});
        auto* s = viewport->gameObject()->AddComponent<ScrollSnap>();
        s->content = Ref<RectTransform>(content);
        std::vector<std::pair<int, int>> got;
        s->onPanelCentered.AddListener([&](int a, int b) { got.emplace_back(a, b); });
        // No frame has run since the component was added, so the request must survive the pager's
        // start rather than be reset to page 0.
        if (immediate)
            s->GoToPanelImmediate(1);
        else
            s->GoToPanel(1);
        Advance(0.5);
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 0}}));
        EXPECT_NEAR(content->anchoredPosition().x, -600, 1e-3f);
        EXPECT_EQ(s->CenteredPanel(), 1);
        Object::Destroy(viewport->gameObject());
    }
}

TEST_F(UiTest, PoolReusesReturnedCopiesOfATemplate) {
    // A floating prompt: an image with a text child, kept inactive as the template.
    Image* tmpl = Box("Prompt", {360, 640}, {300, 80});
    tmpl->color({0.2f, 0.2f, 0.2f, 1});
    auto* label = RectTransform::Create("Text", tmpl->transform(), {280, 60})
                      ->gameObject()
                      ->AddComponent<Text>();
    label->text("template");
    label->fontSize = 28;
    // A plain copy of an inactive object would be inactive as well, so Spawn has to activate what
    // it returns.
    tmpl->gameObject()->SetActive(false);
    auto* panel = RectTransform::Create("UIGeneralPromptPanel", canvasRect, {720, 1280});

    GameObject* a = ObjectPool::Spawn(tmpl->gameObject(), panel);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, tmpl->gameObject());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), panel);
    EXPECT_EQ(a->GetComponent<Image>()->color(), tmpl->color());
    Text* copyLabel = a->GetComponentInChildren<Text>();
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_EQ(copyLabel->text(), "template");
    EXPECT_EQ(copyLabel->fontSize, 28);
    copyLabel->text("Reward Video Not Available");
    EXPECT_EQ(label->text(), "template");  // the template is untouched

    GameObject* b = ObjectPool::Spawn(tmpl->gameObject(), panel);
    EXPECT_NE(a, b);  // both float at once
    ObjectPool::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(ObjectPool::IdleCount(tmpl->gameObject()), 1);
    // The idle copy is taken before a new one is made, so the very same pointer returns and the
    // idle count drops from 1 to 0.
    EXPECT_EQ(ObjectPool::Spawn(tmpl->gameObject(), panel), a);
    EXPECT_EQ(ObjectPool::IdleCount(tmpl->gameObject()), 0);

    // Copies that went with their parent are not handed out again.
    ObjectPool::Despawn(b);
    // The despawned b is idle but goes with the panel, so the pool must pass over it at the next
    // Spawn. Neither a nor b may be used after the coming frame.
    Object::Destroy(panel->gameObject());
    Frames(1);
    auto* panel2 = RectTransform::Create("Again", canvasRect, {720, 1280});
    GameObject* c = ObjectPool::Spawn(tmpl->gameObject(), panel2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform()->parent(), panel2);
}

TEST_F(UiTest, CopiedToggleGroupKeepsItsOwnToggles) {
    auto* cell = RectTransform::Create("Lattice", canvasRect, {200, 100});
    auto* group = cell->gameObject()->AddComponent<ToggleGroup>();
    Toggle* t[2];
    for (int i = 0; i < 2; ++i) {
        auto* img = Box(i == 0 ? "special" : "plain", {300.0f + 100 * i, 640}, {90, 90}, cell);
        t[i] = img->gameObject()->AddComponent<Toggle>();
        t[i]->group(group);
    }
    t[0]->isOn(true);
    cell->gameObject()->SetActive(false);
    GameObject* copy = ObjectPool::Spawn(cell->gameObject(), canvasRect);
    auto toggles = copy->GetComponentsInChildren<Toggle>();
    ASSERT_EQ(toggles.size(), 2u);
    // References inside the copied hierarchy must point to the copy's own group. If they still led
    // to the template's group, switching on toggles[1] would turn off t[0] instead of toggles[0].
    EXPECT_EQ(toggles[0]->group(), copy->GetComponent<ToggleGroup>());
    EXPECT_TRUE(toggles[0]->isOn());
    toggles[1]->isOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(t[0]->isOn());  // the template's toggles are a different group
}
