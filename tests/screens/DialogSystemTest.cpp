#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/ScreensFixture.h"
#include "screens/StoryType.h"
#include "screens/UIDialogSystemPanel.h"

namespace gdtest {
namespace {

using LW::UIDialogSystemPanel;

// The fixture tables: 40003/1 is one line; 40001/5 has two rows (the later one has three
// lines); 40002/7 is "one#two#three"; 40002/8 names a line id that is not a number.
class Dialog : public ScreensTest {
  protected:
    Dialog() : ScreensTest(true) {}

    UIDialogSystemPanel* Play(LW::StoryType type, int level) {
        ui->Show<UIDialogSystemPanel>(type, level,
                                      std::function<void()>([calls = callbacks] { ++*calls; }));
        return WaitOpen<UIDialogSystemPanel>();
    }
    void Tap() { ASSERT_TRUE(gd::pointer::Tap(host, "DialogBtn")); }
    static std::string Shown(const gd::Text& text) {
        const std::string plain = text.plainText();
        return text.maxVisibleCharacters < 0
                   ? plain
                   : plain.substr(0, static_cast<size_t>(text.maxVisibleCharacters));
    }
    static bool Active(const gd::Ref<gd::RectTransform>& r) {
        return r && r->gameObject()->activeSelf();
    }

    // Shared with the callbacks: a panel still open at the end of a test calls back while the
    // fixture is being torn down.
    std::shared_ptr<int> callbacks = std::make_shared<int>(0);
};

TEST_F(Dialog, AOneLineSceneNeverShowsTheMarkerAndClosesOnTheSecondTap) {
    auto* panel = Play(LW::StoryType::c, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Active(panel->DialogSystem));
    EXPECT_FALSE(Active(panel->Guide));
    EXPECT_TRUE(panel->IsDoText);
    const std::string partial = Shown(*panel->ConversationalText);
    EXPECT_LT(partial.size(), std::string("The only line.").size());

    Tap();  // completes the line
    ASSERT_EQ(ui->Get<UIDialogSystemPanel>(), panel);
    EXPECT_EQ(Shown(*panel->ConversationalText), "The only line.");
    EXPECT_FALSE(panel->IsDoText);
    EXPECT_FALSE(Active(panel->Guide));
    EXPECT_EQ(*callbacks, 0);

    Tap();  // closes
    Frames(1);
    EXPECT_EQ(ui->Get<UIDialogSystemPanel>(), nullptr);
    EXPECT_EQ(*callbacks, 1);
    Frames(5);
    EXPECT_EQ(*callbacks, 1);
}

TEST_F(Dialog, OfTwoMatchingRowsTheLaterOnePlays) {
    auto* panel = Play(LW::StoryType::a, 5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->contants, (std::vector<std::string>{"31", "32", "33"}));
    EXPECT_EQ(panel->ConversationalText->text(), "First of the later scene.");
}

// Every line takes 4.5 s whatever its length; the marker shows on a complete line that is not
// the last; the speaker's side, portrait and name follow the line.
TEST_F(Dialog, LinesTypeForFourAndAHalfSecondsAndTheSpeakerSideFollows) {
    auto* panel = Play(LW::StoryType::a, 5);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->VirtualletImage_R->isOn());
    EXPECT_FALSE(panel->VirtualletImage_L->isOn());
    EXPECT_EQ(panel->ProfilePhotoImage_R->sprite(), "Res/nana");
    EXPECT_EQ(panel->InfoText_R->text(), "Nana Brass");
    EXPECT_TRUE(panel->ProfilePhotoImage_R->gameObject()->activeInHierarchy());
    EXPECT_FALSE(panel->ProfilePhotoImage_L->gameObject()->activeInHierarchy());

    Advance(4.3);
    EXPECT_TRUE(panel->IsDoText);
    EXPECT_FALSE(Active(panel->Guide));
    Advance(0.4);
    EXPECT_FALSE(panel->IsDoText);
    EXPECT_EQ(Shown(*panel->ConversationalText), "First of the later scene.");
    EXPECT_TRUE(Active(panel->Guide));

    Tap();  // the next line, on the left
    EXPECT_EQ(panel->intStep, 1);
    EXPECT_FALSE(Active(panel->Guide));
    EXPECT_TRUE(panel->VirtualletImage_L->isOn());
    EXPECT_FALSE(panel->VirtualletImage_R->isOn());
    EXPECT_EQ(panel->InfoText_L->text(), "Pip");
    EXPECT_TRUE(panel->ProfilePhotoImage_L->gameObject()->activeInHierarchy());
    EXPECT_FALSE(panel->ProfilePhotoImage_R->gameObject()->activeInHierarchy());

    Tap();  // completes it: not the last line, so the marker shows
    EXPECT_TRUE(Active(panel->Guide));
    Tap();  // the last line
    Advance(5);
    EXPECT_EQ(panel->intStep, 2);
    EXPECT_FALSE(Active(panel->Guide));
    EXPECT_EQ(*callbacks, 0);
    Tap();
    Frames(1);
    EXPECT_EQ(ui->Get<UIDialogSystemPanel>(), nullptr);
    EXPECT_EQ(*callbacks, 1);
}

// Only a tap turns the story: a finger that presses and swipes across the story (going for the
// board, or scrolling) leaves the line as it is; a press that barely moves is still a tap.
TEST_F(Dialog, ASwipeAcrossTheStoryDoesNotTurnIt) {
    struct Case {
        const char* what;
        gd::Vector2 from, to;
        bool turns;
    };
    for (const Case c : {Case{"across", {160, 300}, {560, 300}, false},
                         Case{"down", {360, 500}, {360, 260}, false},
                         Case{"a still tap", {360, 300}, {363, 302}, true}}) {
        SCOPED_TRACE(c.what);
        auto* panel = Play(LW::StoryType::a, 5);
        ASSERT_NE(panel, nullptr);
        Advance(5);  // the first line is typed out
        ASSERT_FALSE(panel->IsDoText);
        gd::pointer::DragBetween(host, c.from, c.to);
        Frames(1);
        EXPECT_EQ(panel->intStep, c.turns ? 1 : 0);
        ui->Hide<UIDialogSystemPanel>();
        Frames(2);
    }
}

TEST_F(Dialog, AHashIsShownAsACommaWhileTypingAndWhenCompleted) {
    auto* panel = Play(LW::StoryType::b, 7);
    ASSERT_NE(panel, nullptr);
    Advance(2.5);
    const std::string typing = Shown(*panel->ConversationalText);
    ASSERT_GE(typing.size(), 4u);
    EXPECT_EQ(typing.find('#'), std::string::npos);
    EXPECT_EQ(typing.substr(0, 4), "one,");
    Tap();
    EXPECT_EQ(Shown(*panel->ConversationalText), "one,two,three");
    EXPECT_EQ(UIDialogSystemPanel::DisplayText("#a##"), ",a,,");
}

TEST_F(Dialog, WithoutAMatchingSceneThePanelClosesInItsFirstFrameAndCallsBackOnce) {
    ui->Show<UIDialogSystemPanel>(LW::StoryType::c, 2,
                                  std::function<void()>([calls = callbacks] { ++*calls; }));
    for (int i = 0; i < 5; ++i) Frames(1);
    EXPECT_EQ(ui->Get<UIDialogSystemPanel>(), nullptr);
    EXPECT_EQ(*callbacks, 1);
    EXPECT_TRUE(Logged("Show"));
    // Without a callback (the launch story) nothing is called and nothing fails.
    ui->Show<UIDialogSystemPanel>(static_cast<int>(LW::StoryType::a), 99);
    for (int i = 0; i < 5; ++i) Frames(1);
    EXPECT_EQ(ui->Get<UIDialogSystemPanel>(), nullptr);
    EXPECT_EQ(*callbacks, 1);
}

// A line id that is not a number is a data error: it is named in the log, its line shows empty,
// and the scene still goes on to its end.
TEST_F(Dialog, ABadLineIdIsNamedAndTheSceneGoesOn) {
    auto* panel = Play(LW::StoryType::b, 8);
    ASSERT_NE(panel, nullptr);
    Tap();
    Tap();  // to the bad line
    EXPECT_TRUE(Logged("line id \"x9\""));
    EXPECT_EQ(Shown(*panel->ConversationalText), "");
    Tap();
    Tap();  // to the last line
    EXPECT_EQ(panel->ConversationalText->text(), "The only line.");
    Tap();
    Tap();
    Frames(1);
    EXPECT_EQ(ui->Get<UIDialogSystemPanel>(), nullptr);
    EXPECT_EQ(*callbacks, 1);
}

}  // namespace
}  // namespace gdtest
