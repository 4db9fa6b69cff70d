/*
 * Checks what taps, drags and adverts do to the gear on the home screen's board. Open lays out a
 * page with one locked piece and one that owes adverts; the tests then tap or drag a piece, or
 * hand it an advert's answer. The outcome shows in the piece's intPitchOn (0 unselected, 1
 * selected), in the one selection frame the board moves about, and in the model's equipID. Advert
 * counts and badges are kept in the saved data by cell index, so they can outlast a board and are
 * set before Open where a test depends on them.
 */
#include <gtest/gtest.h>

#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/ui/Canvas.h"
#include "screens/GuideStep.h"
#include "screens/HomeFixture.h"

namespace {

using hometest::BoardRow;

// Cells 0-2 are free pieces (head, body, arm), cell 3 opens at the next level, cell 4 owes two
// adverts; the rest of the page is free.
class EquipTest : public hometest::HomeTest {
  protected:
    // A row holds the item id, the level it opens at and the adverts it owes. At the default level
    // 20001, {1005, 20002, 0} is locked; Open(20002) makes it available. The rows are in place
    // before the home screen opens.
    void Open(int level = 20001) {
        auto rows = FreeRows(14);
        rows[3] = {1005, 20002, 0};
        rows[4] = {1004, 20001, 2};
        SetBoard(rows);
        ASSERT_NE(OpenHome(level), nullptr);
    }
    // Compares the very object found under the piece's part, so another piece worn on that part
    // does not count.
    bool Worn(LW::Equip* e) const {
        auto it = Model()->equipID.find(e->Part());
        return it != Model()->equipID.end() && it->second.get() == e;
    }
    gd::GameObject* Frame() const { return board->pichOn->gameObject(); }
};

TEST_F(EquipTest, TheFirstTapSelectsAndTheSecondWears) {
    Open();
    LW::Equip* cap = Item(0);
    Tap(cap);
    EXPECT_EQ(cap->intPitchOn(), 1);
    EXPECT_TRUE(Logged("选中状态"));
    EXPECT_TRUE(Frame()->activeSelf());
    EXPECT_EQ(board->pichOn->parent(), cap->transform()->parent())
        << "the frame sits on the selected item";
    EXPECT_FALSE(Worn(cap));

    Tap(cap);
    Frames(2);  // the equip sound arrives
    // Wearing also takes the selection back to 0.
    EXPECT_EQ(cap->intPitchOn(), 0);
    EXPECT_FALSE(cap->gameObject()->activeSelf());
    EXPECT_TRUE(Worn(cap));
    EXPECT_FALSE(Frame()->activeSelf()) << "wearing hides the selection frame";
    EXPECT_EQ(audio->Plays("equip.wav").size(), 1u);
}

TEST_F(EquipTest, APieceWhosePictureCannotBeLoadedStaysOnAndCanBeWorn) {
    // Changed before Open, because the board asks for its pictures as it opens.
    data()->ResData.Find(1001)->icon_na = "no_such_icon";
    Open();
    Frames(2);  // the picture's load has answered
    LW::Equip* cap = Item(0);
    EXPECT_TRUE(
        Logged("board gear 1001: icon Bundle/Equip/no_such_icon.png cannot be loaded; the "
               "piece is shown without its picture"));
    EXPECT_TRUE(cap->equipUI->enabled()) << "a plain square in its cell";
    EXPECT_TRUE(Item(1)->equipUI->enabled());
    Tap(cap);
    Tap(cap);
    EXPECT_TRUE(Worn(cap));
}

TEST_F(EquipTest, SelectingAnotherItemResetsTheFirstSoItNeedsTwoMoreTaps) {
    Open();
    LW::Equip* a = Item(0);
    LW::Equip* b = Item(1);
    Tap(a);
    Tap(b);
    EXPECT_EQ(a->intPitchOn(), 0);
    EXPECT_EQ(b->intPitchOn(), 1);
    EXPECT_EQ(board->pichOn->parent(), b->transform()->parent());
    // Selecting b put a back to 0, so this tap only selects it again. Had a kept its 1, this tap
    // would have put it on.
    Tap(a);
    EXPECT_FALSE(Worn(a));
    EXPECT_EQ(a->intPitchOn(), 1);
    Tap(a);
    EXPECT_TRUE(Worn(a));
    EXPECT_FALSE(Worn(b));
}

TEST_F(EquipTest, ALockedItemIgnoresTapsAndDrags) {
    Open();
    LW::Equip* locked = Item(3);
    // IsLock reads the other way round from its name: it is false while the piece is locked and
    // its Lock object shows.
    EXPECT_FALSE(locked->IsLock());
    EXPECT_TRUE(locked->Lock->activeSelf());
    EXPECT_FALSE(locked->equipUI->raycastTarget());
    gd::Transform* cell = locked->transform()->parent();
    // Called directly, since the icon takes no pointer hits, and twice, since two taps would put
    // on an open piece.
    locked->PitchOn();
    locked->PitchOn();
    ASSERT_TRUE(gd::pointer::Drag(host, locked->equipUI->gameObject(), Model()->gameObject()));
    gd::PointerEventData e;  // even when the drag notifications reach it
    locked->OnBeginDrag(e);
    locked->OnEndDrag(e);
    // Leaves time for a drag's 0.2 s way back, so a late change of parent or selection would show
    // in the checks below.
    Advance(0.5);
    EXPECT_EQ(locked->intPitchOn(), 0);
    EXPECT_FALSE(Frame()->activeSelf());
    EXPECT_TRUE(locked->gameObject()->activeSelf());
    EXPECT_FALSE(Worn(locked));
    EXPECT_EQ(locked->transform()->parent(), cell);
}

TEST_F(EquipTest, AnItemOwingTwoAdvertsIsWornWhenTheSecondIsWatched) {
    Open();
    LW::Equip* clog = Item(4);
    EXPECT_EQ(clog->AdCountText()->text(), "0/2");
    ASSERT_TRUE(clog->AdBox()->activeSelf());
    // While adverts are owed, the second tap asks for one instead of putting the piece on.
    Tap(clog);
    Tap(clog);
    EXPECT_TRUE(Logged("播放激励广告!"));
    EXPECT_FALSE(Worn(clog));

    // Makes sure the lines checked next come from the advert's answer and not from the taps.
    log->Clear();
    clog->OnRewardResult(true);  // what the rewarded slot answers
    Frames(1);
    EXPECT_TRUE(Logged("触发广告"));
    EXPECT_EQ(clog->AdNumber(), 1);
    EXPECT_EQ(clog->AdCountText()->text(), "1/2");
    // The saved count is found by the cell's index, 4, not by the item id 1004.
    EXPECT_EQ(data()->ChangeAdCount()[4], 1) << "the board keeps the count";
    EXPECT_TRUE(Logged("保存"));
    EXPECT_FALSE(Worn(clog));
    EXPECT_TRUE(clog->AdBox()->activeSelf());

    Tap(clog);
    Tap(clog);
    // The second answer brings the count to 2 of 2 and puts the piece on by itself, with no
    // further tap.
    clog->OnRewardResult(true);
    Frames(1);
    EXPECT_TRUE(Worn(clog));
    EXPECT_FALSE(clog->gameObject()->activeSelf());
    EXPECT_FALSE(clog->AdBox()->activeSelf());
    EXPECT_EQ(data()->ChangeAdCount()[4], 2);
}

// A saved count at or past the requirement (an older save, a requirement lowered since) meets
// it: the piece is worn on the second tap and its advert box is gone.
TEST_F(EquipTest, ASavedAdvertCountAtOrAboveTheRequirementUnlocks) {
    struct Case {
        int saved;
        bool met;
        const char* label;  // the counter while adverts are still owed
    };
    // The requirement is met at two or more, not at exactly two: 3 and 7 unlock the piece just as
    // 2 does.
    const Case cases[] = {
        {0, false, "0/2"}, {1, false, "1/2"}, {2, true, ""}, {3, true, ""}, {7, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // One zero for each of the 14 cells, so that nothing from the previous round remains; then
        // only cell 4 gets the saved count.
        data()->ChangeAdCount() = std::vector<int32_t>(14, 0);
        data()->ChangeAdCount()[4] = c.saved;
        Open();
        LW::Equip* clog = Item(4);
        EXPECT_EQ(clog->WatchADunlock(), c.met);
        EXPECT_EQ(clog->AdBox()->activeSelf(), !c.met);
        if (!c.met) {
            EXPECT_EQ(clog->AdCountText()->text(), c.label);
        }
        log->Clear();
        Tap(clog);
        Tap(clog);
        EXPECT_EQ(Worn(clog), c.met);
        EXPECT_EQ(Logged("播放激励广告!"), !c.met);
        // Closes the screen so that the next round's Open builds a board from the new count.
        HideHome();
    }
}

TEST_F(EquipTest, AFailedAdvertShowsThePromptAndCountsNothing) {
    Open();
    LW::Equip* clog = Item(4);
    // The answer is given without any tap, so only the handling of a failed advert is tested.
    clog->OnRewardResult(false);
    Frames(3);
    auto* prompt = ui()->Get<LW::UIGeneralPromptPanel>();
    ASSERT_NE(prompt, nullptr);
    bool shown = false;
    for (auto* t : prompt->gameObject()->GetComponentsInChildren<gd::Text>())
        if (t->text() == "Reward Video Not Available") shown = true;
    EXPECT_TRUE(shown);
    EXPECT_EQ(clog->AdNumber(), 0);
    EXPECT_EQ(clog->AdCountText()->text(), "0/2");
}

TEST_F(EquipTest, ADropAnywhereButTheModelBringsTheItemBackSelected) {
    Open();
    LW::Equip* cap = Item(0);
    gd::Transform* cell = cap->transform()->parent();
    ASSERT_TRUE(
        gd::pointer::Drag(host, cap->equipUI->gameObject(), gd::GameObject::Find("level_plate")));
    EXPECT_NE(cap->transform()->parent(), cell) << "on its way back over 0.2 s";
    // Just past the 0.2 s trip, after which the piece is a child of its cell again, at its origin.
    Advance(0.25);
    EXPECT_EQ(cap->transform()->parent(), cell);
    EXPECT_EQ(cap->transform()->localPosition(), gd::Vector3::zero());
    EXPECT_FALSE(Worn(cap));
    EXPECT_EQ(cap->intPitchOn(), 1) << "the preview stays";
    EXPECT_TRUE(Frame()->activeSelf());
    EXPECT_TRUE(cap->equipUI->raycastTarget());
}

// A dragged icon draws above the board (order 4) and goes back to 2; one the first-run guide
// has marked keeps the guide's order 11 throughout.
TEST_F(EquipTest, TheDraggedIconsDrawingOrder) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked by the guide" : "plain");
        Open();
        LW::Equip* cap = Item(0);
        auto* canvas = cap->equipUI->GetComponent<gd::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder(), 2);
        // Marked before the drag starts, so that the drag meets the guide's order 11 and has to
        // leave it alone both when it begins and when it ends.
        if (marked) cap->equipUI->gameObject()->AddComponent<LW::GuideStep>();
        gd::PointerEventData e;
        // The pointer starts at the icon's own place on the screen.
        e.position =
            gd::RectTransformUtility::WorldToScreenPoint(nullptr, cap->transform()->position());
        cap->OnBeginDrag(e);
        EXPECT_EQ(canvas->sortingOrder(), marked ? 11 : 4);
        EXPECT_EQ(cap->transform()->parent(), ui()->canvas->transform())
            << "above everything while dragged";
        cap->OnEndDrag(e);
        Advance(0.3);
        EXPECT_EQ(canvas->sortingOrder(), marked ? 11 : 2);
    }
}

TEST_F(EquipTest, APieceOnItsWayBackWhenTheScreenClosesIsNotLeftBehind) {
    Open();
    // This reference turns false once the piece is destroyed, so it can be tested after the screen
    // has closed.
    gd::Ref<LW::Equip> cap(Item(0));
    gd::PointerEventData e;
    e.position =
        gd::RectTransformUtility::WorldToScreenPoint(nullptr, cap->transform()->position());
    cap->OnBeginDrag(e);
    cap->OnEndDrag(e);
    // The piece is still travelling and hangs under the UI canvas, not under its cell, so it would
    // not go away merely by being part of the board.
    HideHome();
    Advance(0.3);
    EXPECT_FALSE(cap) << "not left under the UI root";
}

TEST_F(EquipTest, APieceThatOpensAtThisLevelShowsItsBadgeUntilTapped) {
    data()->ChangenewEquipCount().clear();  // no badge saved by an earlier board
    // The level at which cell 3 opens. The badge marks pieces that open at exactly this level, so
    // the cap, open since earlier, has none.
    Open(20002);
    LW::Equip* pot = Item(3);
    LW::Equip* cap = Item(0);
    EXPECT_TRUE(pot->newEquipUI->activeSelf());
    EXPECT_FALSE(cap->newEquipUI->activeSelf()) << "available before this level";
    EXPECT_EQ(data()->ChangenewEquipCount()[3], 1);
    // One tap, which only selects the piece, is enough to remove the badge and clear its saved
    // mark.
    Tap(pot);
    EXPECT_FALSE(pot->newEquipUI->activeSelf());
    EXPECT_EQ(data()->ChangenewEquipCount()[3], 0);
}

}  // namespace
