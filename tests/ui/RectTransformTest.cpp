/*
 * Checks how anchors, pivot, offsets, parent and canvas scaling combine into a world rectangle,
 * and how screen points map back into it. The tests build rectangles under the fixture's canvas,
 * which covers 720 x 1280 reference units, and compare placements with values worked out by hand.
 * Tests that change the screen refresh the canvases or run a frame before measuring, since
 * placement depends on the new size. The last one sizes an image from picture files in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "platform/assets/ContentPaths.h"
#include "platform/ui/SafeArea.h"
#include "support/TempDir.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {
// x and y are the lower-left corner, with y growing upwards, in reference units when a world
// rectangle is passed.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}
}  // namespace

TEST_F(UiTest, RootCanvasCoversTheReferenceSpace) {
    ExpectRect(canvasRect->worldRect(), 0, 0, 720, 1280);
}

TEST_F(UiTest, StretchedAnchorsWithZeroOffsetsFillTheParent) {
    auto* panel = RectTransform::Create("Panel", canvasRect, {300, 200});
    panel->anchoredPosition({40, -60});
    auto* child = RectTransform::Create("Child", panel);
    child->anchorMin({0, 0});
    child->anchorMax({1, 1});
    child->offsetMin({0, 0});
    child->offsetMax({0, 0});
    // The panel's centre is the canvas centre (360, 640) moved by (40, -60), so its lower-left
    // corner is (400 - 150, 580 - 100) = (250, 480).
    ExpectRect(child->worldRect(), 360 - 150 + 40, 640 - 100 - 60, 300, 200);

    // The child follows when the parent is resized later.
    panel->sizeDelta({500, 100});
    ExpectRect(child->worldRect(), 360 - 250 + 40, 640 - 50 - 60, 500, 100);
}

TEST_F(UiTest, AnchorsOffsetsAndPivotPlaceTheRectangle) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect world;
    };
    // In the second case the pivot lies at (720 - 60, 1280 - 40) = (660, 1240), and half the size
    // taken off gives the corner (600, 1200). In the third the width is the anchor span plus
    // sizeDelta, 720 - 40 = 680, which leaves 20 on each side.
    const Case cases[] = {
        // bottom-left corner anchor, pivot at the corner
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        // top-right anchor, centred pivot
        {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-60, -40}, {120, 80}, {720 - 120, 1280 - 80, 120, 80}},
        // stretched horizontally along the bottom, 100 high
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 100}, {20, 0, 680, 100}},
        // a window of the bar: anchors 0.25..0.75 across, full height, as a highlight is set
        {{0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {180, 0, 360, 1280}},
    };
    for (const auto& c : cases) {
        auto* rt = RectTransform::Create("R", canvasRect);
        rt->anchorMin(c.anchorMin);
        rt->anchorMax(c.anchorMax);
        rt->pivot(c.pivot);
        rt->sizeDelta(c.sizeDelta);
        rt->anchoredPosition(c.anchoredPosition);
        SCOPED_TRACE(testing::Message() << "anchors " << c.anchorMin.x << "," << c.anchorMin.y
                                        << " - " << c.anchorMax.x << "," << c.anchorMax.y);
        ExpectRect(rt->worldRect(), c.world.x, c.world.y, c.world.width, c.world.height);
        // offsets read back as the corners relative to the anchors
        const Vector2 omin = rt->offsetMin(), omax = rt->offsetMax();
        // The copy is placed from offsets alone, so both descriptions must give one rectangle: the
        // third case reads back as (20, 0) and (-20, 100).
        auto* copy = RectTransform::Create("Copy", canvasRect);
        copy->anchorMin(c.anchorMin);
        copy->anchorMax(c.anchorMax);
        copy->pivot(c.pivot);
        copy->offsetMin(omin);
        copy->offsetMax(omax);
        ExpectRect(copy->worldRect(), c.world.x, c.world.y, c.world.width, c.world.height);
    }
}

TEST_F(UiTest, ReparentingKeepsLocalLayoutOrWorldPlacement) {
    auto* left = RectTransform::Create("Left", canvasRect, {200, 200});
    left->anchoredPosition({-200, 0});
    auto* right = RectTransform::Create("Right", canvasRect, {400, 400});
    right->anchoredPosition({100, 300});

    auto* item = RectTransform::Create("Item", left, {50, 50});
    item->anchorMin({1, 1});
    item->anchorMax({1, 1});
    item->anchoredPosition({-25, -25});  // tucked into the top-right corner

    // Keeping the local layout: the same corner of the new parent.
    item->SetParent(right, false);
    EXPECT_EQ(item->anchoredPosition(), Vector2(-25, -25));
    // The right parent's top-right corner is (660, 1140) and the item's centre lies 25 inside it,
    // so the item starts at (610, 1090).
    ExpectRect(item->worldRect(), 360 + 100 + 200 - 50, 640 + 300 + 200 - 50, 50, 50);

    // Keeping the world placement: same place on screen, new anchored position.
    const Rect before = item->worldRect();
    item->SetParent(left, true);
    ExpectRect(item->worldRect(), before.x, before.y, before.width, before.height);
    // The item's centre (635, 1115) is now measured from the left parent's corner (260, 740), so
    // the anchored position becomes (375, 375).
    EXPECT_FALSE(item->anchoredPosition() == Vector2(-25, -25));
}

TEST_F(UiTest, ScreenPointsMapToRectanglesAtOtherScreenSizes) {
    // A landscape-ish screen: the reference space is letterboxed with bars left and right.
    Screen::SetSize(1920, 1080);
    Canvas::RefreshAll();
    // The height limits the fit: s is 0.84375, the 720 units take 607.5 pixels, and each bar is
    // 656.25 wide.
    const float s = 1080.0f / 1280.0f;
    const float barX = (1920 - 720 * s) / 2;
    EXPECT_NEAR(ReferenceSpace::scale(), s, 1e-6f);

    auto* rt = RectTransform::Create("Target", canvasRect, {200, 100});
    rt->anchoredPosition({100, 0});  // centred at reference (460, 640)
    const Vector2 screen{barX + 460 * s, 640 * s};

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, Camera::main(),
                                                                         local));
    EXPECT_NEAR(local.x, 0, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rt, screen + Vector2(90 * s, -40 * s), Camera::main(), local));
    EXPECT_NEAR(local.x, 90, 1e-2f);
    EXPECT_NEAR(local.y, -40, 1e-2f);

    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screen, Camera::main(),
                                                                         world));
    EXPECT_NEAR(world.x, 460, 1e-2f);
    EXPECT_NEAR(world.y, 640, 1e-2f);

    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, screen, Camera::main()));
    // The target spans x 360 to 560, so 300 is to the left of it though still inside the canvas.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {barX + 300 * s, 640 * s},
                                                                    Camera::main()));
}

TEST_F(UiTest, MatchWidthCanvasFillsAWiderScreen) {
    auto* scaler = canvasRect->gameObject()->AddComponent<CanvasScaler>();
    scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 0;  // match the width: a taller screen gets a taller canvas
    Screen::SetSize(720, 1600);
    Canvas::RefreshAll();
    EXPECT_NEAR(canvasRect->rect().width, 720, 1e-3f);
    EXPECT_NEAR(canvasRect->rect().height, 1600, 1e-3f);
    // A child stretched over the canvas covers the whole screen, bars included.
    auto* full = RectTransform::Create("Full", canvasRect);
    full->Stretch();
    // The reference space keeps its 1280 units with bars of 160 above and below, so the canvas
    // runs from y -160 to 1440 in world units and maps to screen 0 and 1600.
    const Rect w = full->worldRect();
    EXPECT_NEAR(ReferenceSpace::ToScreen({w.x, w.y}).y, 0, 1e-2f);
    EXPECT_NEAR(ReferenceSpace::ToScreen({w.x + w.width, w.y + w.height}).y, 1600, 1e-2f);
}

TEST_F(UiTest, ZeroScaleRectangleIsDegenerate) {
    auto* rt = RectTransform::Create("Zero", canvasRect);
    rt->localScale({0, 0, 0});
    EXPECT_TRUE(rt->IsDegenerate());
    Vector2 local;
    // With zero scale the local-to-world transform can't be inverted, so the conversion fails even
    // for a point right on the rectangle's position.
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {360, 640}, nullptr, local));
}

TEST_F(UiTest, SafeAreaKeepsContentInsideTheReportedArea) {
    auto* area = RectTransform::Create("SafeArea", canvasRect);
    area->gameObject()->AddComponent<SafeArea>();
    Screen::SetSafeArea(0, 60, 720, 1160);  // a notch at the top, a bar at the bottom
    Frames(1);
    ExpectRect(area->worldRect(), 0, 60, 720, 1160);

    // On a screen of another size the area is found through the canvas scaling.
    Screen::SetSize(1440, 2560);
    // Twice the pixels in each direction halve back to the same rectangle: 120 / 2 = 60 and 2320 /
    // 2 = 1160.
    Screen::SetSafeArea(0, 120, 1440, 2320);
    Frames(1);
    ExpectRect(area->worldRect(), 0, 60, 720, 1160);
}

TEST_F(UiTest, NativeSizeComesFromThePictureFile) {
    const gdtest::TempDir folder("ui_native_size");
    const std::string dir = folder.str();
    std::filesystem::create_directories(dir + "/Bundle/Equip");
    std::filesystem::create_directories(dir + "/resources/Res");
    // Writes only the first 24 bytes of a PNG, up to the width and height, with no pixel data, so
    // the size has to come from the header alone. Both numbers go most significant byte first: 300
    // becomes 0, 0, 1, 44.
    auto writePng = [](const std::string& path, unsigned w, unsigned h) {
        std::ofstream out(path, std::ios::binary);
        const unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        out.write(reinterpret_cast<const char*>(head), 16);
        const unsigned char size[8] = {
            static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
            static_cast<unsigned char>(w >> 8),  static_cast<unsigned char>(w),
            static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
            static_cast<unsigned char>(h >> 8),  static_cast<unsigned char>(h)};
        out.write(reinterpret_cast<const char*>(size), 8);
    };
    writePng(dir + "/Bundle/Equip/helmet.png", 300, 200);
    writePng(dir + "/resources/Res/hero.png", 64, 128);
    std::ofstream(dir + "/Bundle/Equip/broken.png") << "not a picture";
    // The root is shared state, so it is put back at the end; the checks in between are EXPECTs,
    // which don't leave the test early.
    const std::string saved = ContentPaths::authoredRoot();
    ContentPaths::authoredRoot(dir);

    Image* img = Box("mode", {360, 640}, {10, 10});
    struct Case {
        const char* address;
        Vector2 size;
    };
    // The order matters: the broken and the missing picture keep the 64 x 128 that the hero
    // picture set. Res/hero is found under resources with .png added, while the Bundle addresses
    // are paths from the root.
    for (const Case& c :
         {Case{"Bundle/Equip/helmet.png", {300, 200}}, Case{"Res/hero", {64, 128}},
          Case{"Bundle/Equip/broken.png", {64, 128}}, Case{"Bundle/none.png", {64, 128}}}) {
        img->sprite(c.address);
        img->SetNativeSize();  // unknown sizes leave the rectangle as it was
        EXPECT_EQ(img->rectTransform()->sizeDelta(), c.size) << c.address;
    }
    // A picture that knows its size (a downloaded one) needs no file.
    img->SetSprite(Sprite{"download://promo", 512, 256});
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(512, 256));
    ContentPaths::authoredRoot(saved);
}
