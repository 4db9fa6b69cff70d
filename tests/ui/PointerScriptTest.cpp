// Where scripted touches land: the point the autoplay bot presses when something lies over part
// of its target, and the frame-by-frame shape of its gestures.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/PointerScript.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {

class PointerScriptTest : public UiTest {};

TEST_F(PointerScriptTest, AVisiblePointIsTheCentreOrTheNearestUncoveredPartOrNone) {
    Image* button = Box("Button", {360, 300}, {300, 100});
    Frames(1);
    Vector2 p;
    ASSERT_TRUE(pointer::VisiblePoint(button->gameObject(), p));
    EXPECT_EQ(p, pointer::WindowPointOf(button->gameObject()));

    // A strip over the button's lower half (as the banner may lie over a button): the point
    // found is on the button's uncovered half, and a touch there reaches it.
    Box("Banner", {360, 270}, {720, 80});
    Frames(1);
    ASSERT_TRUE(pointer::VisiblePoint(button->gameObject(), p));
    EXPECT_NE(p, pointer::WindowPointOf(button->gameObject()));
    EXPECT_LT(p.y, pointer::WindowPointOf(button->gameObject()).y) << "above the strip";
    EXPECT_TRUE(pointer::Reaches(button->gameObject(), p));
    EXPECT_EQ(pointer::TopAt(p), button->gameObject());

    // Covered whole: no point reaches it.
    Box("Sheet", {360, 300}, {720, 400});
    Frames(1);
    EXPECT_FALSE(pointer::VisiblePoint(button->gameObject(), p));
}

TEST_F(PointerScriptTest, GesturesAreOneEventAFrame) {
    using Phases = std::vector<std::optional<PointerPhase>>;
    auto phases = [](const pointer::Gesture& g) {
        Phases out;
        for (const auto& e : g) out.push_back(e ? std::optional(e->phase) : std::nullopt);
        return out;
    };
    const Vector2 a{10, 20}, b{110, 20};
    EXPECT_EQ(phases(pointer::TapGesture(a)), (Phases{PointerPhase::Down, PointerPhase::Up}));
    EXPECT_EQ(phases(pointer::DoubleTapGesture(a, 2)),
              (Phases{PointerPhase::Down, PointerPhase::Up, std::nullopt, std::nullopt,
                      PointerPhase::Down, PointerPhase::Up}));
    const pointer::Gesture swipe = pointer::SwipeGesture(a, b, 4);
    EXPECT_EQ(phases(swipe), (Phases{PointerPhase::Down, PointerPhase::Move, PointerPhase::Move,
                                     PointerPhase::Move, PointerPhase::Move, PointerPhase::Up}));
    EXPECT_EQ(swipe[1]->position, (Vector2{35, 20}));
    EXPECT_EQ(swipe[4]->position, b);
    EXPECT_EQ(swipe[5]->position, b);
}

}  // namespace
