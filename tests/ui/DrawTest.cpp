/*
 * Checks what the UI hands to the renderer: the draw commands collected from images and texts, and
 * the markup parser behind styled text. The scene tests place objects, call Collect and then
 * measure the vertices, colours, clip rectangles and order of the commands, with Area and Bounds
 * reducing a command to numbers that can be compared. Nothing is rasterised, so the results do not
 * depend on a graphics device. Rectangles are given by their lower left corner, with y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {
// Area of a command's triangles, in square reference units.
float Area(const DrawCommand& c) {
    // Half the cross product of two edges is a triangle's area. The absolute value makes the
    // winding irrelevant, but overlapping triangles are counted twice, so a fill that draws over
    // itself fails the area checks too.
    float a = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for an empty index list; here
    // an empty command simply has area 0.
    for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const Vector2 p = c.vertices[c.indices[i]].position,
                      q = c.vertices[c.indices[i + 1]].position,
                      r = c.vertices[c.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}
// Smallest rectangle around all vertices. It needs at least one: with none the starting extremes
// remain and the width comes out negative.
Rect Bounds(const DrawCommand& c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : c.vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

TEST_F(UiTest, ImageDrawsItsRectangleWithSpriteColourAndSource) {
    Image* img = Box("equipUI", {200, 300}, {100, 50});
    img->sprite("Bundle/Equip/helmet.png");
    img->color({1, 0.5f, 0.25f, 0.8f});
    const DrawList list = Collect();
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& c = list.commands[0];
    EXPECT_EQ(c.texture, "Bundle/Equip/helmet.png");
    EXPECT_EQ(c.sourceObjectId, img->gameObject()->GetInstanceID());
    // Box takes a centre, Rect a corner: {200, 300} less half of 100 x 50 gives {150, 275}.
    EXPECT_EQ(Bounds(c), (Rect{150, 275, 100, 50}));
    EXPECT_EQ(c.vertices[0].color, (Color{1, 0.5f, 0.25f, 0.8f}));
    EXPECT_FALSE(c.isText());
}

TEST_F(UiTest, FillAmountRevealsPartOfTheImage) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float area;  // of a 200 x 100 rectangle (a radial sweep is an angle, not a share of area)
        float uvRight;  // largest u, for the straight fills
    };
    // The whole bar is 200 x 100, or 20000. A horizontal 0.25 is 50 x 100 = 5000; from origin 0
    // its u ends at 0.25, from origin 1 it is the right-hand strip and ends at 1. Radial360 at
    // 0.125 sweeps 45 degrees from the middle of an edge: a triangle with legs of 50, so 1250 and
    // not an eighth of the area. Radial90 at 0.5 sweeps 45 degrees from a corner: legs of 100, so
    // 5000. A uvRight of -1 skips the u check.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, 5000, 0.25f},
        {FillMethod::Horizontal, 1, 0.25f, 5000, 1},
        {FillMethod::Vertical, 0, 0.5f, 10000, 1},
        {FillMethod::Radial360, 0, 0.5f, 10000, -1},
        {FillMethod::Radial360, 2, 0.125f, 1250, -1},
        {FillMethod::Radial360, 0, 1.0f, 20000, -1},
        {FillMethod::Radial90, 0, 0.5f, 5000, -1},
        {FillMethod::Radial180, 0, 0.5f, 10000, -1},
        {FillMethod::Horizontal, 0, 0.0f, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                        << c.origin << " amount " << c.amount);
        Image* img = Box("bar", {360, 640}, {200, 100});
        img->type = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount(c.amount);
        const DrawList list = Collect();
        // Summed over all commands, so a fill amount of 0 passes whether it gives no command or
        // one without area.
        float area = 0, uMax = 0;
        for (auto& cmd : list.commands) {
            area += Area(cmd);
            for (auto& v : cmd.vertices) uMax = std::max(uMax, v.uv.x);
        }
        EXPECT_NEAR(area, c.area, 1.0f);
        if (c.uvRight >= 0) {
            EXPECT_NEAR(uMax, c.uvRight, 1e-4f);
        }
        // Collect gathers the whole scene, so a bar left over from this case would add its area to
        // the next one.
        Object::Destroy(img->gameObject());
        Frames(1);
    }
}

TEST_F(UiTest, FillAmountOnlyAppliesToFilledImagesAndClamps) {
    Image* img = Box("bar", {360, 640}, {200, 100});
    img->fillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->fillAmount(0.25f);
    // The type is left at its default, so the amount of 0.25 is stored but the full 200 x 100 is
    // drawn.
    EXPECT_NEAR(Area(Collect().commands.at(0)), 20000, 1);  // a simple image shows whole
}

TEST_F(UiTest, DrawOrderIsCanvasOrderThenHierarchy) {
    Image* a = Box("A", {100, 100}, {10, 10});
    Image* b = Box("B", {100, 100}, {10, 10});
    // Created after B yet expected before it: a child draws right after its parent and ahead of
    // the parent's next sibling, whatever the order of creation.
    Image* child = Box("A.child", {100, 100}, {10, 10}, a->transform());
    auto* overlayRoot = RectTransform::Create("Overlay");
    auto* overlay = overlayRoot->gameObject()->AddComponent<Canvas>();
    overlay->sortingOrder(5);
    Image* top = Box("Top", {100, 100}, {10, 10}, overlayRoot);
    canvas->sortingOrder(1);
    const DrawList list = Collect();
    std::vector<int> ids;
    for (auto& c : list.commands) ids.push_back(c.sourceObjectId);
    EXPECT_EQ(ids, (std::vector<int>{
                       a->gameObject()->GetInstanceID(), child->gameObject()->GetInstanceID(),
                       b->gameObject()->GetInstanceID(), top->gameObject()->GetInstanceID()}));
    // Lowering the overlay below the main canvas moves it under.
    overlay->sortingOrder(0);
    // With sorting orders 0 and 1 the overlay now comes first in the list, and what comes first is
    // painted underneath.
    EXPECT_EQ(Collect().commands.front().sourceObjectId, top->gameObject()->GetInstanceID());
}

TEST_F(UiTest, GroupsFadeAndMasksClip) {
    auto* panel = RectTransform::Create("Panel", canvasRect, {400, 400});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->gameObject()->AddComponent<RectMask2D>();
    Image* img = Box("Inside", {360, 640}, {800, 100}, panel);
    img->color({1, 1, 1, 0.8f});
    // An inactive object must give no command at all, which the count of one below relies on.
    auto* hidden = Box("Hidden", {360, 640}, {10, 10}, panel);
    hidden->gameObject()->SetActive(false);
    const DrawList list = Collect();
    ASSERT_EQ(list.commands.size(), 1u);
    // The image's alpha of 0.8 times the group's 0.5.
    EXPECT_NEAR(list.commands[0].vertices[0].color.a, 0.4f, 1e-6f);
    EXPECT_TRUE(list.commands[0].clipped);
    // The clip is the panel's rectangle, 400 x 400 around {360, 640}. The image is 800 wide and
    // keeps its geometry; the cut is left to whoever draws the command.
    EXPECT_EQ(list.commands[0].clip, (Rect{160, 440, 400, 400}));
}

TEST_F(UiTest, TextDrawsOneRunPerStyleAndLine) {
    auto* rt = RectTransform::Create("ConversationalText", canvasRect, {500, 300});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 30;
    text->color({0, 0, 0, 1});
    text->alignment = TextAnchor::UpperCenter;
    text->text("Hello <color=#FF000080>red</color> world\nsecond <size=40>big</size>");
    const DrawList list = Collect();
    std::vector<std::string> runs;
    for (auto& c : list.commands) {
        ASSERT_TRUE(c.isText());
        runs.push_back(c.text);
    }
    // A run ends at each change of style and at the line break. The tags and the break itself
    // appear in no run, while the spaces next to a tag stay with their run.
    EXPECT_EQ(runs, (std::vector<std::string>{"Hello ", "red", " world", "second ", "big"}));
    // The tag's last two digits are alpha: 0x80 is 128 of 255, and the text's own alpha of 1
    // leaves it unchanged.
    EXPECT_EQ(list.commands[1].vertices[0].color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(list.commands[4].textStyle.size, 40);
    EXPECT_EQ(list.commands[0].textStyle, (TextStyle{"default", 30}));
    // Runs of a line sit side by side; the second line is below the first; both lines centred.
    const Rect hello = Bounds(list.commands[0]), red = Bounds(list.commands[1]),
               second = Bounds(list.commands[3]);
    EXPECT_NEAR(red.x, hello.x + hello.width, 1e-3f);
    EXPECT_LT(second.y + second.height, hello.y + 1e-3f);
    EXPECT_NEAR(hello.y + hello.height, 640 + 150,
                1e-3f);  // upper: the first line's top is the rectangle's
    const Rect world = Bounds(list.commands[2]);
    // The middle between the left edge of the first run and the right edge of the last one on the
    // line must be the rectangle's centre.
    EXPECT_NEAR((hello.x + world.x + world.width) / 2, 360, 1.0f);
}

TEST_F(UiTest, AnOutlinedTextDrawsItsOutlineUnderEveryRunAndFadesWithIt) {
    auto* rt = RectTransform::Create("Label", canvasRect, {500, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->color({1, 1, 1, 0.5f});
    text->outlineWidth = 5;
    text->outlineColor = {0.2f, 0.1f, 0.2f, 1};
    text->text("one <b>two</b>");
    const DrawList list = Collect();
    // Both runs' outlines first (neither run's outline covers the other's face), then the runs:
    // an outline is one command carrying its width, on the run's own box.
    ASSERT_EQ(list.commands.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const DrawCommand& c = list.commands[i];
        SCOPED_TRACE(i);
        // The order is outline "one ", outline "two", face "one ", face "two". So i % 2 picks the
        // run, i < 2 picks the outlines, and i % 2 + 2 is the face that belongs to command i.
        EXPECT_EQ(c.text, i % 2 == 0 ? "one " : "two");
        EXPECT_EQ(c.textOutline, i < 2 ? 5 : 0);
        EXPECT_EQ(Bounds(c), Bounds(list.commands[i % 2 + 2]));
        // The outline colour is opaque but takes on the text's alpha of 0.5; otherwise a fading
        // label would leave its outline behind.
        EXPECT_EQ(c.vertices[0].color,
                  i < 2 ? (Color{0.2f, 0.1f, 0.2f, 0.5f}) : (Color{1, 1, 1, 0.5f}));
    }

    text->outlineWidth = 0;
    EXPECT_EQ(Collect().commands.size(), 2u);
}

TEST_F(UiTest, LongTextWrapsInsideItsRectangle) {
    auto* rt = RectTransform::Create("Label", canvasRect, {200, 400});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 28;
    text->text("the quick brown fox jumps over the lazy dog");
    const auto pieces = text->Layout();
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (auto& p : pieces) {
        EXPECT_LE(p.box.width, 200 + 1e-3f) << p.text;
        joined += p.text + " ";
    }
    // The added spaces stand in for those at line breaks. Only the first nine characters are
    // compared, so the test does not depend on where the lines break.
    EXPECT_EQ(RichText::Strip(joined).substr(0, 9), "the quick");
    EXPECT_GT(text->preferredHeight(), 28);

    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Without wrapping, the width no longer limits a line, and unstyled text is then a single
    // piece.
    EXPECT_EQ(text->Layout().size(), 1u);
}

TEST(RichTextTest, MarkupParsesIntoStyledRunsAndBadTagsStayText) {
    const Color white = Color::white();
    struct Case {
        const char* in;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"plain", {"plain"}},
        {"a<color=red>b</color>c", {"a", "b", "c"}},
        {"<size=20>x<color=#00FF00>y</color></size>z", {"x", "y", "z"}},
        {"<b>bold</b> and <i>it</i>", {"bold", " and ", "it"}},
        {"a<colour=red>b", {"a<colour=red>b"}},                        // unknown tag
        {"a<color=#GG0000>b</color>", {"a<color=#GG0000>b</color>"}},  // bad colour: tags kept
        {"1 < 2 > 0", {"1 < 2 > 0"}},
        {"open <color=red>never closed", {"open ", "never closed"}},
    };
    // A tag that is understood disappears from the runs even if it is never closed, while one that
    // is not understood stays in the text with its closing tag.
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (auto& r : RichText::Parse(c.in, white, 32)) got.push_back(r.text);
        EXPECT_EQ(got, c.runs) << c.in;
    }
    const auto runs = RichText::Parse("<size=20>x<color=#00FF00>y</color></size>z", white, 32);
    // Inner tags inherit from outer ones: y is green and still 20 high. After both close, z is
    // back at the base size of 32.
    EXPECT_EQ(runs[1].size, 20);
    EXPECT_EQ(runs[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(runs[2].size, 32);
    // Counts characters and not bytes, and leaves out the line break: each of these three
    // characters takes three bytes in UTF-8.
    EXPECT_EQ(RichText::VisibleLength("一二\n三"), 3);
    // The last argument turns markup off, so the tags come back as plain text.
    EXPECT_EQ(RichText::Parse("<b>x</b>", white, 32, false)[0].text, "<b>x</b>");
    // A half-faded label fades its coloured words as well.
    EXPECT_NEAR(RichText::Parse("a<color=#FF0000>b</color>", {1, 1, 1, 0.5f}, 32)[1].color.a, 0.5f,
                1e-6f);
}
