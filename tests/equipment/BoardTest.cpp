/*
 * Tests the equipment board of the home screen: how rows become cells on pages of 14, which cells
 * are special, and what saved counts and the level do to it. Most tests set the rows with
 * SetBoard, open the home screen at a level id and then inspect the board's cells and buttons; the
 * others use the shipped board. Level ids are 20000 plus the ordinal, so 20012 is level 12.
 * Advance and Frames let scrolling, animation and taps take effect before the checks.
 */
#include <gtest/gtest.h>

#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "screens/HomeFixture.h"

namespace {

class BoardTest : public hometest::HomeTest {
  protected:
    // The assertion leaves only this function, which must return void for it to compile; the
    // calling test goes on after a failure here.
    void Open(int rows, int level = 20001) {
        SetBoard(FreeRows(rows));
        ASSERT_NE(OpenHome(level), nullptr);
    }
    // Finds the page by comparing the cell's parent with the board's page list. -1 means that the
    // cell is on no listed page, which matches no expected index.
    int PageOf(int cell) const {
        gd::Transform* page = Cell(cell)->transform()->parent();
        for (size_t p = 0; p < board->equipment_Screenlist.size(); ++p)
            if (board->equipment_Screenlist[p].get() == page) return static_cast<int>(p);
        return -1;
    }
    // Decides by where the piece hangs and also checks that both toggles agree, so a call can fail
    // the test whatever it returns.
    bool Special(int cell) const {
        LW::Lattice* c = Cell(cell);
        const bool underSpecial = c->equip->transform()->parent() == c->special->transform();
        EXPECT_EQ(c->special->isOn(), underSpecial) << "cell " << cell;
        EXPECT_EQ(c->plain->isOn(), !underSpecial) << "cell " << cell;
        return underSpecial;
    }
};

TEST_F(BoardTest, TwentyEightRowsGiveTwoPagesWithFourSpecialCellsEach) {
    Open(28);
    ASSERT_EQ(board->equipment_Screenlist.size(), 2u);
    ASSERT_EQ(board->EquipList.size(), 28u);
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(PageOf(i), i / 14) << "cell " << i;
        // The last four cells of each page of 14 are special: 10 to 13 on the first, 24 to 27 on
        // the second.
        EXPECT_EQ(Special(i), (i >= 10 && i <= 13) || i >= 24) << "cell " << i;
        EXPECT_EQ(Item(i)->Index(), i);
        EXPECT_EQ(Item(i)->ID(), 1001 + i);
    }
    EXPECT_EQ(board->equipStart(), Cell(0)->transform());
}

TEST_F(BoardTest, APartialLastPageIsStillCreated) {
    Open(20);
    ASSERT_EQ(board->equipment_Screenlist.size(), 2u);
    // 20 rows make one full page and a second with 6 cells: 13 / 14 = 0, while 14 / 14 and 19 / 14
    // both give 1.
    for (int i : {13, 14, 19}) EXPECT_EQ(PageOf(i), i / 14) << "cell " << i;
    EXPECT_TRUE(Logged("not whole pages of 14"));
}

TEST_F(BoardTest, AFirstRunFillsBothSavedListsAndTheNextBoardReadsThemBack) {
    auto rows = FreeRows(28);
    // Makes piece 4 the one that needs two adverts, to set against the free piece 0.
    rows[4].times = 2;
    SetBoard(rows);
    // Empty lists stand for a first run; opening the board must fill both with one zero per row.
    data()->ChangeAdCount().clear();
    data()->ChangenewEquipCount().clear();
    ASSERT_NE(OpenHome(20002), nullptr);  // no piece opens at 20002, so no badge is raised
    EXPECT_EQ(data()->ChangeAdCount(), std::vector<int32_t>(28, 0));
    EXPECT_EQ(data()->ChangenewEquipCount(), std::vector<int32_t>(28, 0));
    EXPECT_FALSE(Item(0)->AdBox()->activeSelf())
        << "a free piece shows no advert box, also on a first board";
    EXPECT_TRUE(Item(4)->AdBox()->activeSelf());

    // The lists are edited in place, so the reopened board has to show these values: one advert of
    // two as "1/2", and a badge on piece 2 but not on piece 3.
    data()->ChangeAdCount()[4] = 1;
    data()->ChangenewEquipCount()[2] = 1;
    data()->ChangenewEquipCount()[3] = 0;
    HideHome();
    ASSERT_NE(OpenHome(20002), nullptr);
    EXPECT_EQ(Item(4)->AdNumber(), 1);
    EXPECT_EQ(Item(4)->AdCountText()->text(), "1/2");
    EXPECT_TRUE(Item(2)->newEquipUI->activeSelf());
    EXPECT_FALSE(Item(3)->newEquipUI->activeSelf());
    EXPECT_EQ(data()->ChangeAdCount().size(), 28u);
}

// The level ordinal decides the page the board opens on, the previous-page pulse and the hand.
TEST_F(BoardTest, LevelOrdinalsTenElevenAndTwelve) {
    // The level ordinal with the page the board should open on, and whether the previous-page
    // button pulses and the hand is shown.
    struct Case {
        int ordinal, page;
        bool pulse, hand;
    };
    for (const Case c :
         {Case{10, 0, false, false}, Case{11, 0, true, true}, Case{12, 1, true, false}}) {
        SCOPED_TRACE("ordinal " + std::to_string(c.ordinal));
        Open(28, 20000 + c.ordinal);
        // Gives the scroll time to settle and the pulse time to move the button's scale away from
        // 1.
        Advance(0.5);
        EXPECT_EQ(board->snap->CenteredPanel(), c.page);
        EXPECT_EQ(board->thisPanelIndex, c.page);
        EXPECT_EQ(board->PreviousButton->gameObject()->activeSelf(), c.page != 0);
        EXPECT_EQ(board->NextButton->gameObject()->activeSelf(), c.page == 0);
        // The pulse may be null when none was started, so it is tested before it is asked whether
        // it plays. At ordinal 11 it plays although the button itself is hidden on page 0.
        const bool pulsing = board->previousPulse() && board->previousPulse()->IsPlaying();
        EXPECT_EQ(pulsing, c.pulse);
        if (c.pulse) {
            EXPECT_NE(board->PreviousButton->localScale().x, 1.0f);
        }
        EXPECT_EQ(board->Guidance->activeSelf(), c.hand);
        if (c.hand) {
            EXPECT_EQ(board->handTran->position(), board->NextButton->position());
            Tap("NextButton");
            EXPECT_FALSE(board->Guidance->activeSelf())
                << "the next-page button sends the hand away";
        }
        if (c.page == 1) {
            // Going back to the first page must stop the pulse, restore the scale to exactly 1 and
            // hide the button.
            board->snap->GoToPanel(0);
            Advance(0.5);
            EXPECT_FALSE(board->previousPulse() && board->previousPulse()->IsPlaying());
            EXPECT_EQ(board->PreviousButton->localScale().x, 1.0f);
            EXPECT_FALSE(board->PreviousButton->gameObject()->activeSelf());
        }
    }
}

// The shipped board has three pages: each page with a page after it offers the next-page button,
// each page with one before it the previous-page button, so the strongest gear is a tap away.
TEST_F(BoardTest, ThePagerButtonsLeadToEveryPageOfTheShippedBoard) {
    // No SetBoard call here, so the rows are those of the shipped board.
    ASSERT_NE(OpenHome(20001), nullptr);
    ASSERT_EQ(board->equipment_Screenlist.size(), 3u);
    auto expectButtons = [&](int page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(board->snap->CenteredPanel(), page);
        EXPECT_EQ(board->PreviousButton->gameObject()->activeSelf(), page > 0);
        // 2 is the index of the last of the three pages, the only one without a next page.
        EXPECT_EQ(board->NextButton->gameObject()->activeSelf(), page < 2);
    };
    Advance(0.5);
    expectButtons(0);
    for (int page : {1, 2}) {
        Tap("NextButton");
        // A whole second lets the scroll reach the new page before its buttons are checked.
        Advance(1);
        expectButtons(page);
    }
    Tap("PreviousButton");
    Advance(1);
    expectButtons(1);
    // A board opened on its second page (from level 12) shows the way on as well.
    ASSERT_NE(OpenHome(20012), nullptr);
    Advance(0.5);
    expectButtons(1);
}

// A special cell still locked by level names the level that opens it instead of offering an
// advert, and a tap on it does nothing; at that level its advert counter shows.
TEST_F(BoardTest, ACellLockedByLevelShowsItsLevelAndNoAdvertBox) {
    ASSERT_NE(OpenHome(20001), nullptr);
    // Cell 13 is the last special cell of the first page. Its level id 20004 appears on the lock
    // as "LV. 4".
    LW::Equip* special = Item(13);  // the shipped board: level 4, two adverts
    ASSERT_EQ(special->levelID(), 20004);
    ASSERT_EQ(special->AdCount(), 2);
    ASSERT_TRUE(special->Lock->activeSelf());
    auto* label = special->Lock->GetComponentInChildren<gd::Text>(true);
    ASSERT_NE(label, nullptr);
    // Finding the label is not enough: this also fails when a parent of the label is hidden.
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    EXPECT_EQ(label->text(), "LV. 4");
    EXPECT_FALSE(special->AdBox()->activeSelf());
    EXPECT_EQ(Item(39)->Lock->GetComponentInChildren<gd::Text>(true)->text(), "LV. 36");
    // The tap must leave no trace: the piece and the board stay unselected, no advert is requested
    // and no prompt panel opens.
    gd::pointer::Tap(host, special->equipUI->gameObject());
    Frames(2);
    EXPECT_EQ(special->intPitchOn(), 0);
    EXPECT_FALSE(board->pichOn->gameObject()->activeSelf());
    EXPECT_EQ(Count("广告部位"), 0) << "no advert is asked for";
    EXPECT_EQ(ui()->Get<LW::UIGeneralPromptPanel>(), nullptr);

    ASSERT_NE(OpenHome(20004), nullptr);
    // Fetched again, because the pointer above was taken from the board as it was opened before.
    special = Item(13);
    EXPECT_FALSE(special->Lock->activeSelf());
    EXPECT_TRUE(special->AdBox()->activeSelf());
    EXPECT_EQ(special->AdCountText()->text(), "0/2");
}

}  // namespace
