/*
 * Loads a board with a two-page pager and a button from JSON text, instantiates it under the
 * canvas and taps the button to see the pager move. The text supplies the objects and the content
 * reference, while the test adds the click handler that calls NextPanel and the listener that
 * records reports. A frame then runs so the pager can start before the tap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/assets/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/ScrollSnap.h"

using namespace gd;
using uitest_fixture::UiTest;

// A board written as a layout file: the pager's content reference and the pager buttons come
// from the file, and the pager works as built.
TEST_F(UiTest, PagerBuiltFromALayoutFileCentresPages) {
    // The content reference is a path from the board's root, and its target appears further down
    // in the text than the component that names it.
    const char* json = R"({
      "name": "Board",
      "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0] },
      "children": [
        { "name": "snap", "rect": { "size": [600, 400] },
          "components": [ { "type": "Image", "color": [1, 1, 1, 0.1] }, { "type": "RectMask2D" },
                          { "type": "ScrollSnap", "content": { "ref": "snap/Content" }, "snapDuration": 0.2 } ],
          "children": [ { "name": "Content", "rect": { "size": [600, 400] },
                          "children": [ { "name": "Page0", "rect": { "size": [600, 400] } },
                                        { "name": "Page1", "rect": { "size": [600, 400] } } ] } ] },
        { "name": "NextButton", "rect": { "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [120, 120] },
          "components": [ { "type": "Image" }, { "type": "Button" } ] }
      ]
    })";
    std::vector<std::string> errors;
    auto prefab = PrefabLoader::Parse(json, "Board.prefab", &errors);
    ASSERT_TRUE(prefab);
    GameObject* board = PrefabLoader::Instantiate(*prefab, canvasRect, &errors);
    ASSERT_NE(board, nullptr);
    // front() is evaluated only when the check fails, which means there is an error to show.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* snap = board->GetComponentInChildren<ScrollSnap>();
    ASSERT_NE(snap, nullptr);
    ASSERT_TRUE(snap->content);
    EXPECT_EQ(snap->content->name(), "Content");
    EXPECT_FLOAT_EQ(snap->snapDuration, 0.2f);
    std::vector<std::pair<int, int>> reports;
    snap->onPanelCentered.AddListener([&](int a, int b) { reports.emplace_back(a, b); });
    auto* next = GameObject::Find("NextButton")->GetComponent<Button>();
    next->onClick.AddListener([snap] { snap->NextPanel(); });

    Frames(1);
    ASSERT_TRUE(pointer::Tap(host, "NextButton"));
    // 0.3 s is longer than the 0.2 s snapDuration from the layout, so the move has ended and been
    // reported.
    Advance(0.3);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_NEAR(snap->content->anchoredPosition().x, -600, 1e-3f);
}
