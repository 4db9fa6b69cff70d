/*
 * Follows pointer input from the host to the objects that handle it: which object is hit, which
 * parent receives the event, and when a press becomes a click or a drag. Recorder components write
 * what they receive into one journal per test, so the order of events across several objects can
 * be compared as a list. The tests move the pointer either with the pointer helpers or with single
 * host calls, followed by Frames to let the UI run. Points are given in reference units and
 * converted to window points for the direct host calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerScript.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {
// Records every notification it receives, as "<object>.<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
  public:
    // Must be set before the first event, since Note writes through it unchecked; RecorderOn does
    // so right after adding the component.
    std::vector<std::string>* journal = nullptr;
    std::string droppedOnTag;
    int drags = 0;
    void Note(const char* what) { journal->push_back(name() + "." + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    // Counted and not journaled: the number of drag events depends on how many steps the pointer
    // takes, and the journal is compared exactly.
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData& e) override {
        Note("end");
        // Nothing may lie under the pointer when the drag ends; droppedOnTag then stays empty.
        if (auto* go = e.pointerCurrentRaycast.gameObject.get())
            droppedOnTag = go->name() + ":" + go->tag();
    }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

class EventRouterTest : public UiTest {
  protected:
    Recorder* RecorderOn(Image* img) {
        auto* r = img->gameObject()->AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }
    // Shared by all recorders of a test, which is what makes the order between two objects
    // visible. Each test gets a new fixture and so starts with an empty journal.
    std::vector<std::string> journal;
};
}  // namespace

TEST_F(EventRouterTest, TapThroughAnOverlayThatIgnoresTouchesClicksTheButton) {
    Image* btnImage = Box("start_Btn", {360, 300}, {200, 80});
    auto* button = btnImage->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Created after the button and 720 x 1280 in size, so it lies on top of it. Being visible does
    // not make it block touches; only raycastTarget decides that.
    Image* overlay = Box("Overlay", {360, 640}, {720, 1280});
    overlay->color({0, 0, 0, 0.5f});
    overlay->raycastTarget(false);

    ASSERT_TRUE(pointer::Tap(host, "start_Btn"));
    EXPECT_EQ(clicks, 1);

    // The same overlay taking touches shields the button.
    overlay->raycastTarget(true);
    pointer::Tap(host, "start_Btn");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Logged("a touch at the centre of start_Btn lands on Overlay"));
}

TEST_F(EventRouterTest, ButtonIgnoresTapsWhenItCannotBeUsed) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as none of the lambdas below captures anything.
        void (*set)(Button*);
    };
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->interactable(false); }},
        {"disabled", [](Button* b) { b->enabled(false); }},
        {"scaled to zero",
         [](Button* b) {
             b->transform()->localScale({0, 0, 0});
         }},
        {"in a non-interactable group",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image* img = Box("btn", {360, 300}, {200, 80});
        auto* button = img->gameObject()->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        c.set(button);
        // Aims at the place and not at the object by name, so the press is sent there even when
        // the button itself cannot be hit, as when it is scaled to zero.
        pointer::TapAt(host, {360, 300});
        EXPECT_EQ(clicks, 0);
        // Clears the spot, so that the next case's button is the only one at {360, 300}.
        Object::Destroy(img->gameObject());
        Frames(1);
    }
}

TEST_F(EventRouterTest, PressReleaseAndClickReachTheNearestParentWithAHandler) {
    Image* card = Box("Card", {360, 640}, {300, 300});
    RecorderOn(card);
    Box("Icon", {360, 640}, {100, 100}, card->transform());  // no handler of its own

    // The icon lies on top and is what the pointer hits. As it handles nothing, all three events
    // go up to the card.
    pointer::TapAt(host, {360, 640});
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.down", "Card.up", "Card.click"}));

    // Released somewhere else: the move became a drag of the card, and no click.
    journal.clear();
    host.PointerDown(pointer::WindowPointOfReference({360, 640}));
    Frames(1);
    // The card's lower edge is at 640 - 150 = 490, so y 100 is well outside. No move was sent
    // before the release, yet the distance alone starts the drag, and the card gets its up before
    // the end of the drag.
    host.PointerUp(pointer::WindowPointOfReference({360, 100}));
    Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Card.down", "Card.begin", "Card.up", "Card.end"}));
}

TEST_F(EventRouterTest, DragOntoThePlayerReportsTheObjectUnderThePointer) {
    Image* model = Box("role_Model", {360, 900}, {300, 400});
    model->gameObject()->tag("Player");
    RecorderOn(model);
    Image* item = Box("Item", {200, 200}, {100, 100});
    auto* rec = RecorderOn(item);

    // Like a gear item: stop receiving touches once lifted, so the drop sees what is beneath.
    struct Lift : Behaviour, IBeginDragHandler {
        // Recorder and Lift sit on the same object and both receive the begin event.
        void OnBeginDrag(PointerEventData&) override {
            GetComponent<Image>()->raycastTarget(false);
        }
    };
    item->gameObject()->AddComponent<Lift>();

    ASSERT_TRUE(pointer::Drag(host, "Item", "role_Model"));
    EXPECT_EQ(rec->droppedOnTag, "role_Model:Player");
    EXPECT_GT(rec->drags, 0);
    // The drag stays with the object that was pressed, even though it no longer takes touches: up
    // and end still go to the item. The drop reaches the object beneath between those two, so a
    // target acts before the dragged object cleans up.
    EXPECT_EQ(journal, (std::vector<std::string>{"Item.down", "Item.begin", "Item.up",
                                                 "role_Model.drop", "Item.end"}));
}

TEST_F(EventRouterTest, SmallMovementsStayATap) {
    Image* card = Box("Card", {360, 640}, {300, 300});
    RecorderOn(card);
    // The move is 4 across and 3 up, a distance of 5 units, made in three steps.
    pointer::DragBetween(host, {360, 640}, {364, 643}, 3);  // under the drag threshold
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.down", "Card.up", "Card.click"}));
}

TEST_F(EventRouterTest, ItemWhoseImageIgnoresTouchesReceivesNothing) {
    Image* back = Box("Back", {360, 640}, {720, 1280});
    RecorderOn(back);
    Image* item = Box("Item", {360, 640}, {100, 100});
    item->raycastTarget(false);
    RecorderOn(item);

    pointer::Tap(host, "Item");
    pointer::DragBetween(host, {360, 640}, {360, 900});
    // Searching from position 0 matches only at the start, so this rejects any entry that came
    // from the item.
    for (const auto& e : journal) EXPECT_EQ(e.rfind("Item.", 0), std::string::npos) << e;
    EXPECT_FALSE(journal.empty());  // the touches went to what lies beneath
}

TEST_F(EventRouterTest, HigherSortingCanvasIsHitFirstWhateverTheHierarchy) {
    Image* top = Box("Lifted", {360, 640}, {100, 100});
    auto* nested = top->gameObject()->AddComponent<Canvas>();
    // Without the override the nested canvas would keep to its place in the hierarchy, beneath the
    // cover.
    nested->overrideSorting(true);
    nested->sortingOrder(11);
    RecorderOn(top);
    Image* cover =
        Box("Cover", {360, 640}, {720, 1280});  // later sibling: above in hierarchy order
    RecorderOn(cover);

    pointer::TapAt(host, {360, 640});
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "Lifted.down");

    // Drawing agrees: the lifted canvas draws after the cover.
    const DrawList list = Collect();
    ASSERT_GE(list.commands.size(), 2u);
    EXPECT_EQ(list.commands.back().sourceObjectId, top->gameObject()->GetInstanceID());
}

TEST_F(EventRouterTest, RectMaskClipsTouchesOfItsChildren) {
    Image* viewport = Box("Viewport", {360, 640}, {200, 200});
    viewport->raycastTarget(false);
    viewport->gameObject()->AddComponent<RectMask2D>();
    Image* wide = Box("Wide", {360, 640}, {700, 100}, viewport->transform());
    RecorderOn(wide);

    // The mask spans x 260 to 460 and the child 10 to 710. So 650 hits the child's rectangle but
    // not the mask's, and 400 hits both.
    pointer::TapAt(host, {650, 640});  // on the child, outside the mask
    EXPECT_TRUE(journal.empty());
    pointer::TapAt(host, {400, 640});
    EXPECT_FALSE(journal.empty());
}

TEST_F(EventRouterTest, HandlersMayDestroyWhatWasTapped) {
    // A close button that takes its whole panel away, and a drag whose item vanishes mid-drag.
    Image* panel = Box("Panel", {360, 640}, {400, 400});
    Image* close = Box("mode_0_Close", {360, 640}, {100, 100}, panel->transform());
    auto* button = close->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] {
        ++clicks;
        // Runs inside the click of a button that belongs to this panel, so the router must cope
        // with its current target being destroyed before the handler returns.
        Object::Destroy(panel->gameObject());
        Object::Destroy(panel->gameObject());  // twice does nothing more
    });
    ASSERT_TRUE(pointer::Tap(host, "mode_0_Close"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);

    Image* item = Box("Item", {200, 200}, {100, 100});
    RecorderOn(item);
    host.PointerDown(pointer::WindowPointOfReference({200, 200}));
    Frames(1);
    // 60 units each way is enough to begin a drag, so the item is destroyed while it is the object
    // being dragged.
    host.PointerMove(pointer::WindowPointOfReference({260, 260}));
    Frames(1);
    Object::Destroy(item->gameObject());
    Frames(1);
    host.PointerMove(pointer::WindowPointOfReference({300, 300}));
    host.PointerUp(pointer::WindowPointOfReference({300, 300}));
    Frames(1);
    // The gone item gets neither up nor end. A component that must clean up after a drag cannot
    // count on those events if its object may be destroyed meanwhile.
    EXPECT_EQ(journal, (std::vector<std::string>{"Item.down", "Item.begin"}));
    pointer::TapAt(host, {360, 640});  // the router goes on working
}

TEST_F(EventRouterTest, ButtonShowsItsStateOnItsImage) {
    Image* img = Box("start_Btn", {360, 300}, {200, 80});
    auto* button = img->gameObject()->AddComponent<Button>();
    // Collects again on every call, so it sees the colour that would be drawn now and not an
    // earlier one.
    auto colourOnScreen = [&] { return Collect().commands.at(0).vertices[0].color; };
    EXPECT_EQ(colourOnScreen(), button->normalColor);
    host.PointerDown(pointer::WindowPointOf(img->gameObject()));
    Frames(1);
    EXPECT_EQ(colourOnScreen(), button->pressedColor);
    host.PointerUp(pointer::WindowPointOf(img->gameObject()));
    Frames(1);
    EXPECT_EQ(colourOnScreen(), button->normalColor);
    button->interactable(false);
    // No frame runs in between: disabling the button shows in the very next collection.
    EXPECT_EQ(colourOnScreen(), button->disabledColor);
}

TEST_F(EventRouterTest, OnlyOnePointerAndALostReleaseDoesNotJamIt) {
    Image* card = Box("Card", {360, 640}, {300, 300});
    RecorderOn(card);
    const Vector2 p = pointer::WindowPointOf(card->gameObject());
    host.PointerDown(p, 0);
    host.PointerDown(p, 1);  // a second finger while the first is down
    host.PointerUp(p, 1);
    Frames(1);
    // The second pointer's press and release are both dropped; its release must not end the first
    // one's press.
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.down"}));
    host.PointerDown(p, 0);  // the first finger's release never arrived
    host.PointerUp(p, 0);
    Frames(1);
    // A new press by the same pointer first completes the old one, with up and click, and then
    // starts its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.down", "Card.up", "Card.click", "Card.down",
                                                 "Card.up", "Card.click"}));
}
