// The canvases remember their draw order and the objects they walk between frames; whatever
// changes the hierarchy after a frame has used them must show in the next draw and touch.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {

// Builds the same small scene for each case and reads it back in two ways: the names drawn, and
// the object a touch reaches. Within one test each Build needs a TearDownCase before the next, or
// the leftovers would turn up in the following case's lists.
class CanvasOrderTest : public UiTest {
  protected:
    // Under the main canvas: A (with child A1), B, and a plain object Plain; a second root canvas
    // Overlay (sorting order 5) with Top. Every image covers the screen's centre.
    void Build() {
        // The boxes lie on top of each other, so draw order alone decides which one a touch
        // reaches, unless a case blocks touches.
        a = Box("A", {360, 640}, {100, 100});
        a1 = Box("A1", {360, 640}, {100, 100}, a->transform());
        b = Box("B", {360, 640}, {100, 100});
        // It has no image, so it draws nothing until a case adds one.
        plain = RectTransform::Create("Plain", canvasRect, {100, 100});
        plain->position({360, 640, 0});
        overlayRect = RectTransform::Create("Overlay");
        overlay = overlayRect->gameObject()->AddComponent<Canvas>();
        overlay->sortingOrder(5);
        top = Box("Top", {360, 640}, {100, 100}, overlayRect);
    }
    void TearDownCase() {
        // Goes from last to first, so the indexes still to come hold even if a child leaves the
        // list at once. An overlay that a case moved under the main canvas is caught here, as it
        // is no longer a root.
        for (int i = canvasRect->childCount() - 1; i >= 0; --i) {
            GameObject* child = canvasRect->GetChild(i)->gameObject();
            if (child->name() != "Main Camera") Object::Destroy(child);
        }
        for (GameObject* root : Engine::Current().activeScene()->GetRootGameObjects())
            if (root->name() != "Canvas" && root->name() != "EventSystem") Object::Destroy(root);
        // Destroyed objects live to the end of the frame, so one must run before the scene is
        // built again.
        Frames(1);
    }

    // The names of the objects drawn, bottom firs
    std::vector<std::string> Drawn() {
        std::map<int, std::string> names;
        // Draw commands carry only an object id. Hidden images are included in the search, so an
        // image wrongly drawn while hidden is still listed by name.
        for (GameObject* root : Engine::Current().activeScene()->GetRootGameObjects())
            for (Image* img : root->GetComponentsInChildren<Image>(true))
                names[img->gameObject()->GetInstanceID()] = img->name();
        std::vector<std::string> out;
        for (auto& c : Collect().commands) out.push_back(names[c.sourceObjectId]);
        return out;
    }
    // The object a touch at the screen's centre reaches firs
    std::string Hit() {
        EventSystem* es = EventSystem::current();
        GameObject* go =
            es ? es->Raycast(ReferenceSpace::ToScreen({360, 640})).gameObject.get() : nullptr;
        // An empty name means that no event system is current or that the touch reached nothing.
        return go ? go->name() : "";
    }

    // Set anew by each Build; after TearDownCase they point at destroyed objects until the next
    // one.
    Image *a = nullptr, *a1 = nullptr, *b = nullptr, *top = nullptr;
    RectTransform* plain = nullptr;
    RectTransform* overlayRect = nullptr;
    Canvas* overlay = nullptr;
};

}  // namespace

TEST_F(CanvasOrderTest, EveryChangeAfterAFrameShowsInTheNextDrawAndTouch) {
    // One change to the built scene, with the draw order expected after it, bottom first, and the
    // object then touched. The two can differ: a group that blocks touches leaves the drawing as
    // it was but lets the touch through to B.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> drawn;
        std::string hit;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, {"A", "A1", "B", "Top"}, "Top"},
        {"a child created",
         [this] {
             // A child is drawn right after its parent, so B1 comes before Top on the higher
             // canvas.
             Box("B1", {360, 640}, {100, 100}, b->transform());
         },
         {"A", "A1", "B", "B1", "Top"},
         "Top"},
        {"an image added to a plain object",
         [this] { plain->gameObject()->AddComponent<Image>(); },
         {"A", "A1", "B", "Plain", "Top"},
         "Top"},
        {"siblings reordered",
         [this] { a->transform()->SetAsLastSibling(); },
         {"B", "A", "A1", "Top"},
         "Top"},
        {"a parent hidden", [this] { a->gameObject()->SetActive(false); }, {"B", "Top"}, "Top"},
        {"the overlay hidden",
         [this] { overlayRect->gameObject()->SetActive(false); },
         {"A", "A1", "B"},
         "B"},
        {"the overlay's canvas disabled",
         [this] { overlay->enabled(false); },
         {"A", "A1", "B"},
         "B"},
        {"the overlay lowered",
         [this] { overlay->sortingOrder(-1); },
         {"Top", "A", "A1", "B"},
         "B"},
        {"a graphic destroyed",
         [this] {
             // Only the image goes and its object stays; the frame after it lets the destruction
             // take effect.
             Object::Destroy(b);
             Frames(1);
         },
         {"A", "A1", "Top"},
         "Top"},
        {"an object destroyed",
         [this] {
             // A1 is a child of A and goes with it, leaving B and Top.
             Object::Destroy(a->gameObject());
             Frames(1);
         },
         {"B", "Top"},
         "Top"},
        {"an image moved into the overlay",
         [this] { b->transform()->SetParent(overlayRect); },
         {"A", "A1", "Top", "B"},
         "B"},
        {"the overlay moved under the main canvas, where it no longer draws itself",
         [this] { overlayRect->SetParent(canvasRect); },
         {"A", "A1", "B", "Top"},
         "Top"},
        {"a nested canvas that sorts itself",
         [this] {
             // Order 9 is above the overlay's 5, so A rises over Top and takes its child A1 along.
             auto* c = a->gameObject()->AddComponent<Canvas>();
             c->overrideSorting(true);
             c->sortingOrder(9);
         },
         {"B", "Top", "A", "A1"},
         "A1"},
        {"a nested canvas that stops sorting itself",
         [this] {
             auto* c = a->gameObject()->AddComponent<Canvas>();
             c->overrideSorting(true);
             c->sortingOrder(9);
             // Drawing here makes the canvases remember the self-sorted order, so that switching
             // it off has something to undo.
             Drawn();
             c->overrideSorting(false);
         },
         {"A", "A1", "B", "Top"},
         "Top"},
        {"a group that stops touches",
         [this] { overlayRect->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"A", "A1", "B", "Top"},
         "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // A frame's worth of use first, so that whatever the canvases remember is in place.
        Frames(1);
        // An assertion, unlike the expectations below, ends the whole test: if the starting scene
        // is not as expected, the cases say nothing.
        ASSERT_EQ(Drawn(), (std::vector<std::string>{"A", "A1", "B", "Top"}));
        ASSERT_EQ(Hit(), "Top");
        c.change();
        // No frame runs between the change and this check, apart from the cases that destroy
        // something, so the change alone must make the remembered order give way.
        EXPECT_EQ(Drawn(), c.drawn);
        EXPECT_EQ(Hit(), c.hit);
        TearDownCase();
    }
}

TEST_F(CanvasOrderTest, AGroupAboveANestedCanvasFadesItAsSoonAsItIsAdded) {
    Build();
    auto* nested = a->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting(true);
    // Order 1 puts A and A1 above B on the main canvas and below Top at 5.
    nested->sortingOrder(1);
    Frames(1);
    Drawn();
    plain->gameObject()->AddComponent<CanvasGroup>();  // elsewhere: changes nothing drawn
    // Only this move brings the nested canvas under the group, after a draw has already used it
    // with none above it.
    a->transform()->SetParent(plain);
    auto* group = plain->gameObject()->GetComponent<CanvasGroup>();
    group->alpha = 0.5f;
    // Collected with no frame since the move and the new alpha, so both must show at once.
    const DrawList list = Collect();
    ASSERT_EQ(list.commands.size(), 4u);
    // B, then the nested canvas (A, A1) at order 1, then Top.
    EXPECT_NEAR(list.commands[1].vertices[0].color.a, 0.5f, 1e-6f);
    EXPECT_NEAR(list.commands[2].vertices[0].color.a, 0.5f, 1e-6f);
    // B is not under Plain, so the fade must leave it at full strength.
    EXPECT_NEAR(list.commands[0].vertices[0].color.a, 1.0f, 1e-6f);
}
