// The draw list on the offscreen path: pictures, fills, text, letterboxing, clipping, blending,
// and what happens to commands that cannot be drawn.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "RenderSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace rendertest {
namespace {

const Rgba kGreen{0, 200, 80, 255}, kBlue{40, 60, 220, 255};

// What a screen of the game is made of: a canvas with a picture, a bar filled to 0.45 and a line
// of text, taken as a screenshot file and checked where each one must show.
TEST_F(RenderTest, ScreenshotShowsPictureBarFillAndText) {
    OpenDisplay();
    display->Attach(host.engine());
    auto* canvasRect = gd::RectTransform::Create("Canvas");
    canvasRect->gameObject()->AddComponent<gd::Canvas>();
    gd::GameObject::Create("Main Camera", canvasRect)->AddComponent<gd::Camera>();
    auto place = [&](const char* name, gd::Rect r) {
        auto* rt = gd::RectTransform::Create(name, canvasRect, {r.width, r.height});
        rt->position({r.x + r.width / 2, r.y + r.height / 2, 0});
        return rt;
    };
    const gd::Rect image{100, 900, 200, 200}, bar{100, 600, 500, 40}, label{100, 400, 600, 60};
    place("Picture", image)
        ->gameObject()
        ->AddComponent<gd::Image>()
        ->sprite("Bundle/test/two_tone.png");
    place("Bar", bar)->gameObject()->AddComponent<gd::Image>()->color({0.2f, 0.2f, 0.2f, 1});
    auto* fill = place("Fill", bar)->gameObject()->AddComponent<gd::Image>();
    const gd::Color barColor{0.9f, 0.1f, 0.1f, 1};
    fill->sprite("Bundle/test/white.png");
    fill->color(barColor);
    fill->type = gd::ImageType::Filled;
    fill->fillMethod = gd::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount(0.45f);
    auto* text = place("Label", label)->gameObject()->AddComponent<gd::Text>();
    text->text("Gear Duel 齿轮对决");
    text->fontSize = 40;
    Frames(1);

    // GD_KEEP_SCREENSHOTS=1 keeps the picture in the system's temporary folder, to look at it.
    const gdtest::TempDir dir("gd_render");
    const bool keep = std::getenv("GD_KEEP_SCREENSHOTS") != nullptr;
    const std::string file =
        ((keep ? std::filesystem::temp_directory_path() : dir.path()) / "gd_render_screenshot.png")
            .string();
    ASSERT_TRUE(display->SaveScreenshot(file));
    gd::SurfacePtr loaded(IMG_Load(file.c_str()));
    ASSERT_TRUE(loaded);
    gd::SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1280);

    // The picture fills its rectangle the right way up: green top half, blue bottom half.
    EXPECT_TRUE(At(shot.get(), {image.x + 100, image.y + 190}).Near(kGreen));
    EXPECT_TRUE(At(shot.get(), {image.x + 100, image.y + 10}).Near(kBlue));
    // Filtering may blend the two colours where they meet, nowhere else.
    const SDL_Rect top = Pixels({image.x + 2, image.y + 110, image.width - 4, 88});
    const SDL_Rect bottom = Pixels({image.x + 2, image.y + 2, image.width - 4, 88});
    EXPECT_EQ(CountIf(shot.get(), top, [](Rgba p) { return !p.Near(kGreen); }), 0);
    EXPECT_EQ(CountIf(shot.get(), bottom, [](Rgba p) { return !p.Near(kBlue); }), 0);
    EXPECT_FALSE(At(shot.get(), {image.x - 3, image.y + 100}).Near(kGreen));

    // The fill ends at 45 % of the bar.
    const SDL_Rect bp = Pixels(bar);
    const int row = bp.y + bp.h / 2;
    int lastFilled = -1;
    for (int x = bp.x; x < bp.x + bp.w; ++x)
        if (PixelAt(shot.get(), x, row).Near(ToRgba(barColor))) lastFilled = x;
    EXPECT_NEAR(lastFilled + 1 - bp.x, 0.45 * bp.w, 1.0);

    // Text pixels inside the text's rectangle, none around it.
    const SDL_Rect tp = Pixels(label);
    const Rgba bg = ToRgba(gd::DrawList{}.clearColor);
    auto ink = [&](Rgba p) { return !p.Near(bg, 40); };
    EXPECT_GT(CountIf(shot.get(), tp, ink), 500);
    const SDL_Rect around{tp.x - 20, tp.y - 20, tp.w + 40, tp.h + 40};
    EXPECT_EQ(CountIf(shot.get(), around, ink), CountIf(shot.get(), tp, ink));
}

// Any output shape shows the whole reference area, centred, scaled to fit, with black bars;
// the screen size the UI letterboxes into is the whole output.
TEST_F(RenderTest, LetterboxKeepsTheReferenceShape) {
    struct Case {
        int w, h;
        SDL_Rect viewport;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},
        {1080, 1280, {180, 0, 720, 1280}},  // wide: bars left and right
        {720, 1600, {0, 160, 720, 1280}},   // tall: bars above and below
        {360, 640, {0, 0, 360, 640}},       // smaller: scaled down
        {1000, 1000, {219, 0, 562, 1000}},
    };
    const gd::Color red{1, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        OpenDisplay(c.w, c.h);
        const SDL_Rect v = display->viewport();
        EXPECT_EQ(v.x, c.viewport.x);
        EXPECT_EQ(v.y, c.viewport.y);
        EXPECT_EQ(v.w, c.viewport.w);
        EXPECT_EQ(v.h, c.viewport.h);
        EXPECT_EQ(gd::Screen::width(), c.w);
        EXPECT_EQ(gd::Screen::height(), c.h);

        gd::DrawList list;
        list.commands.push_back(
            Quad({-100, -100, 920, 1480}, red));  // spills over the reference area
        list.commands.push_back(Quad({0, 0, 40, 40}, {0, 0, 1, 1}));  // the origin is bottom left
        gd::SurfacePtr s = Shot(list);
        EXPECT_TRUE(PixelAt(s.get(), v.x + v.w - 1, v.y).Near({255, 0, 0, 255}));
        EXPECT_TRUE(PixelAt(s.get(), v.x + 1, v.y + v.h - 2).Near({0, 0, 255, 255}));
        if (v.x > 0) {
            EXPECT_TRUE(PixelAt(s.get(), v.x - 1, v.y + 10).Near({0, 0, 0, 255}));
        }
        if (v.y > 0) {
            EXPECT_TRUE(PixelAt(s.get(), v.x + 10, v.y - 1).Near({0, 0, 0, 255}));
            EXPECT_TRUE(PixelAt(s.get(), v.x + 10, v.y + v.h).Near({0, 0, 0, 255}));
        }
    }
}

TEST_F(RenderTest, ClipRectangleBoundsItsCommandOnly) {
    OpenDisplay();
    for (bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "copied" : "as triangles");
        display->renderer().copiesRects(copies);
        gd::DrawList list;
        gd::DrawCommand clipped = Quad({0, 0, 720, 1280}, {1, 0, 0, 1});
        clipped.clipped = true;
        clipped.clip = {100, 200, 300, 400};
        list.commands.push_back(clipped);
        gd::DrawCommand outside = Quad({0, 0, 720, 1280}, {0, 1, 0, 1});
        outside.clipped = true;
        outside.clip = {800, 0, 100, 100};  // beyond the reference area: nothing
        list.commands.push_back(outside);
        list.commands.push_back(
            Quad({600, 1100, 50, 50}, {0, 0, 1, 1}));  // unclipped after a clipped one
        gd::SurfacePtr s = Shot(list);
        const Rgba red{255, 0, 0, 255};
        EXPECT_TRUE(At(s.get(), {101, 201}).Near(red));
        EXPECT_TRUE(At(s.get(), {399, 599}).Near(red));
        EXPECT_FALSE(At(s.get(), {98, 300}).Near(red));
        EXPECT_FALSE(At(s.get(), {250, 602}).Near(red));
        EXPECT_FALSE(At(s.get(), {250, 198}).Near(red));
        EXPECT_EQ(CountIf(s.get(), {0, 0, 720, 1280},
                          [](Rgba p) {
                              return p.Near({0, 255, 0, 255});
                          }),
                  0);
        EXPECT_TRUE(At(s.get(), {625, 1125}).Near({0, 0, 255, 255}));
    }
}

TEST_F(RenderTest, TintAndAlphaGoIntoTheVertices) {
    OpenDisplay();
    struct Case {
        const char* name;
        std::string texture;
        gd::Color tint;
        Rgba expected;  // over a black background
    };
    const Case cases[] = {
        {"solid half alpha", "", {1, 1, 1, 0.5f}, {128, 128, 128, 255}},
        {"white picture tinted", "Bundle/test/white.png", {1, 0.5f, 0, 1}, {255, 128, 0, 255}},
        {"picture tinted and faded",
         "Bundle/test/two_tone.png",
         {1, 1, 1, 0.5f},
         {0, 100, 40, 255}},
        {"transparent", "", {1, 1, 1, 0}, {0, 0, 0, 255}},
    };
    for (bool copies : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (copies ? ", copied" : ", as triangles"));
            display->renderer().copiesRects(copies);
            gd::DrawList list;
            list.clearColor = gd::Color::black();
            list.commands.push_back(Quad({200, 200, 200, 200}, c.tint, c.texture));
            gd::SurfacePtr s = Shot(list);
            EXPECT_TRUE(At(s.get(), {300, 390}).Near(c.expected, 6));
        }
}

// Pictures on turned, mirrored or sheared rectangles, as a skeleton draws its parts. Copied,
// each quarter of the picture shows where it belongs, tinted as asked, and the quad covers what
// the triangles cover (a pixel of its outline and of the quarters' borders aside); a sheared quad
// is no rectangle and stays triangles. At a quarter turn SDL's own triangles are no reference:
// it draws that quad as an upright copy, mirrored.
TEST_F(RenderTest, TurnedAndMirroredPicturesShowTheRightWayRound) {
    OpenDisplay();
    const Rgba red{220, 30, 30, 255}, green{30, 200, 60, 255}, blue{40, 60, 220, 255},
        yellow{240, 220, 20, 255};
    struct Case {
        const char* name;
        float degrees;
        bool mirrored;
        float shear;  // of the picture's vertical axis towards its horizontal one
        gd::Rect uv;
        gd::Color tint;
        Rgba
            quarters[4];  // what the quad's own top left, top right, bottom left, bottom right show
        bool copied;
    };
    const gd::Rect whole{0, 0, 1, 1};
    const gd::Color white = gd::Color::white();
    const Case cases[] = {
        {"turned 30", 30, false, 0, whole, white, {red, green, blue, yellow}, true},
        {"turned 90", 90, false, 0, whole, white, {red, green, blue, yellow}, true},
        {"turned 200", 200, false, 0, whole, white, {red, green, blue, yellow}, true},
        {"mirrored upright", 0, true, 0, whole, white, {green, red, yellow, blue}, true},
        {"mirrored, turned 135", 135, true, 0, whole, white, {green, red, yellow, blue}, true},
        {"right half, turned 60",
         60,
         false,
         0,
         {0.5f, 0, 0.5f, 1},
         white,
         {green, green, yellow, yellow},
         true},
        {"tinted and faded, turned 45",
         45,
         false,
         0,
         whole,
         {1, 0.5f, 0.25f, 0.6f},
         {{132, 9, 5, 255}, {18, 60, 9, 255}, {24, 18, 33, 255}, {144, 66, 3, 255}},
         true},
        {"sheared", 20, false, 0.3f, whole, white, {red, green, blue, yellow}, false},
    };
    const gd::Vector2 centre{360, 640}, half{150, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float r = c.degrees * 3.14159265f / 180;
        // The quad's own axes (to its right, to its top) in reference units, y up.
        const gd::Vector2 ax = gd::Vector2{std::cos(r), std::sin(r)} * half.x;
        const gd::Vector2 ay = gd::Vector2{-std::sin(r), std::cos(r)} * half.y + ax * c.shear;
        // The picture's right runs along the quad's left when mirrored.
        const gd::Vector2 px = c.mirrored ? ax * -1 : ax;
        gd::DrawCommand q = Quad({0, 0, 1, 1}, c.tint, "Bundle/test/quarters.png", c.uv);
        const gd::Vector2 corners[4] = {centre - px - ay, centre + px - ay, centre + px + ay,
                                        centre - px + ay};  // bl, br, tr, tl of the picture
        for (int i = 0; i < 4; ++i) q.vertices[i].position = corners[i];
        gd::DrawList list;
        list.clearColor = gd::Color::black();
        list.commands.push_back(q);

        display->renderer().copiesRects(false);
        gd::SurfacePtr triangles = Shot(list);
        display->renderer().copiesRects(true);
        gd::SurfacePtr copy = Shot(list);
        EXPECT_EQ(display->renderer().stats().turned, c.copied ? 1 : 0);

        const gd::Vector2 at[4] = {centre - ax * 0.5f + ay * 0.5f, centre + ax * 0.5f + ay * 0.5f,
                                   centre - ax * 0.5f - ay * 0.5f, centre + ax * 0.5f - ay * 0.5f};
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(At(copy.get(), at[k]).Near(c.quarters[k], 8)) << "quarter " << k;
        if (std::fmod(c.degrees, 90.0f) == 0 && !c.mirrored) continue;
        int drawn = 0, differ = 0;
        for (int y = 0; y < triangles->h; ++y)
            for (int x = 0; x < triangles->w; ++x) {
                const Rgba a = PixelAt(triangles.get(), x, y), b = PixelAt(copy.get(), x, y);
                drawn += !a.Near({0, 0, 0, 255}, 8);
                differ += !a.Near(b, 60);
            }
        EXPECT_GT(drawn, 0.9 * (4 * half.x * half.y));
        EXPECT_LT(differ, 0.03 * drawn) << differ << " of " << drawn << " pixels differ";
    }
}

TEST_F(RenderTest, MissingOrBrokenPictureDrawsNothingAndIsLoggedOnce) {
    OpenDisplay();
    gd::DrawList list;
    list.clearColor = gd::Color::black();
    list.commands.push_back(Quad({0, 0, 720, 1280}, gd::Color::white(), "Bundle/test/nope.png"));
    list.commands.push_back(Quad({0, 0, 720, 1280}, gd::Color::white(), "Bundle/test/broken.png"));
    list.commands.push_back(Quad({10, 10, 20, 20}, gd::Color::white(), "Bundle/test/white.png"));
    Shot(list);
    gd::SurfacePtr s = Shot(list);
    EXPECT_TRUE(At(s.get(), {300, 300}).Near({0, 0, 0, 255}));
    EXPECT_TRUE(At(s.get(), {20, 20}).Near({255, 255, 255, 255}));
    EXPECT_EQ(log->Count("Bundle/test/nope.png"), 1);
    EXPECT_EQ(log->Count("broken.png"), 1);
}

// The asset store frees pictures it released; the next use loads them again. Built-in
// resources are found by their path without extension.
TEST_F(RenderTest, ReleasedPictureIsFreedAndReloadedOnUse) {
    OpenDisplay();
    gd::DrawList list;
    list.commands.push_back(Quad({0, 0, 100, 100}, gd::Color::white(), "Bundle/test/two_tone.png"));
    list.commands.push_back(Quad({200, 0, 100, 100}, gd::Color::white(), "Res/dot"));
    gd::SurfacePtr s = Shot(list);
    EXPECT_TRUE(gd::Textures::IsLoaded("Bundle/test/two_tone.png"));
    EXPECT_TRUE(At(s.get(), {250, 50}).Near({250, 200, 0, 255}));

    gd::Textures::Release("Bundle/test/two_tone.png");
    EXPECT_FALSE(gd::Textures::IsLoaded("Bundle/test/two_tone.png"));
    EXPECT_TRUE(gd::Textures::IsLoaded("Res/dot"));
    s = Shot(list);
    EXPECT_TRUE(gd::Textures::IsLoaded("Bundle/test/two_tone.png"));
    EXPECT_TRUE(At(s.get(), {50, 90}).Near(kGreen));
}

// A downloaded picture has no file: registered under an address, it draws like one, until
// released.
TEST_F(RenderTest, RegisteredPictureDrawsUnderItsAddressUntilReleased) {
    OpenDisplay();
    gd::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(picture.get(), nullptr, SDL_MapRGBA(picture->format, 200, 30, 160, 255));
    ASSERT_TRUE(gd::Textures::Register("promo/picture_1", picture.get()));
    picture.reset();  // the textures keep their own copy
    gd::DrawList list;
    list.clearColor = gd::Color::black();
    list.commands.push_back(Quad({100, 100, 80, 80}, gd::Color::white(), "promo/picture_1"));
    gd::SurfacePtr s = Shot(list);
    EXPECT_TRUE(At(s.get(), {140, 140}).Near({200, 30, 160, 255}));
    // Registered again with other pixels: nothing of the first (nor of its resampled copy) stays.
    gd::SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(other.get(), nullptr, SDL_MapRGBA(other->format, 20, 220, 40, 255));
    ASSERT_TRUE(gd::Textures::Register("promo/picture_1", other.get()));
    s = Shot(list);
    EXPECT_TRUE(At(s.get(), {140, 140}).Near({20, 220, 40, 255}));
    gd::Textures::Release("promo/picture_1");
    s = Shot(list);
    EXPECT_TRUE(At(s.get(), {140, 140}).Near({0, 0, 0, 255}));
}

TEST_F(RenderTest, MalformedCommandsAreSkippedAndTheRestDrawn) {
    OpenDisplay();
    gd::DrawList list;
    list.clearColor = gd::Color::black();
    gd::DrawCommand badIndex = Quad({0, 0, 720, 1280}, {1, 0, 0, 1});
    badIndex.indices = {0, 1, 7};
    gd::DrawCommand partial = Quad({0, 0, 720, 1280}, {1, 0, 0, 1});
    partial.indices = {0, 1};
    gd::DrawCommand shortText = Quad({0, 0, 720, 1280}, {1, 0, 0, 1});
    shortText.vertices.resize(2);
    shortText.text = "x";
    gd::DrawCommand empty;
    for (auto* c : {&badIndex, &partial, &shortText, &empty}) list.commands.push_back(*c);
    list.commands.push_back(Quad({100, 100, 50, 50}, {0, 1, 0, 1}));
    gd::SurfacePtr s = Shot(list);
    EXPECT_TRUE(At(s.get(), {300, 600}).Near({0, 0, 0, 255}));
    EXPECT_TRUE(At(s.get(), {125, 125}).Near({0, 255, 0, 255}));
    EXPECT_TRUE(Logged("out of range"));
    EXPECT_TRUE(Logged("triangles"));
    EXPECT_TRUE(Logged("four vertices"));
}

}  // namespace
}  // namespace rendertest
