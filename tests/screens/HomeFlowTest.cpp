#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Display.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/HomeFixture.h"
#include "support/TempDir.h"

namespace hometest {
namespace {

// The home screen on the headless display: a piece dragged from the board onto the model is
// worn, the model shows it, and the start button comes alive and pulses.
class HomeFlow : public HomeTest {
  protected:
    void SetUp() override {
        gd::DisplaySettings s;
        s.headless = true;
        std::string error;
        display = gd::Display::Open(s, error);
        ASSERT_TRUE(display) << error;
        display->Attach(host.engine());
    }
    void TearDown() override {
        if (display) display->Detach();
    }
    std::string Shot(const std::string& name) {
        const char* dir = std::getenv("GD_SCREENSHOT_DIR");
        const std::filesystem::path out = (dir ? std::filesystem::path(dir) : shots.path()) / name;
        EXPECT_TRUE(display->SaveScreenshot(out.string()));
        return out.string();
    }
    static int ChangedPixels(SDL_Surface* a, SDL_Surface* b, SDL_Rect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Uint32 pa = static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x];
                const Uint32 pb = static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
                Uint8 ra, ga, ba, rb, gb, bb;
                SDL_GetRGB(pa, a->format, &ra, &ga, &ba);
                SDL_GetRGB(pb, b->format, &rb, &gb, &bb);
                if (std::abs(ra - rb) + std::abs(ga - gb) + std::abs(ba - bb) > 60) ++n;
            }
        return n;
    }
    std::unique_ptr<gd::Display> display;
    // Where the screenshots go unless GD_SCREENSHOT_DIR names a folder to keep them in.
    gdtest::TempDir shots{"gd-home-shots"};
};

TEST_F(HomeFlow, DraggingAPieceOntoTheModelWearsItAndTheStartButtonPulses) {
    ASSERT_NE(OpenHome(), nullptr);
    Frames(2);  // icons arrive
    Shot("home_open.png");
    gd::SurfacePtr bare = display->Capture();
    ASSERT_TRUE(bare);
    LW::Equip* cap = ItemOf(1001);  // head, free at the first level
    ASSERT_NE(cap, nullptr);
    EXPECT_FALSE(home->start_Btn->interactable());

    ASSERT_TRUE(gd::pointer::Drag(host, cap->equipUI->gameObject(), Model()->gameObject()));
    Frames(1);
    EXPECT_FALSE(cap->gameObject()->activeSelf());
    ASSERT_EQ(Model()->equipID.count("head"), 1u);
    EXPECT_EQ(Model()->equipID["head"].get(), cap);
    EXPECT_TRUE(home->start_Btn->interactable());
    EXPECT_TRUE(home->start_green->gameObject()->activeSelf());

    const float before = home->start_Btn->transform()->localScale().x;
    Advance(0.5);
    const float during = home->start_Btn->transform()->localScale().x;
    EXPECT_GT(during, before + 0.02f) << "the start button grows towards 1.1";
    EXPECT_LE(during, 1.1f + 1e-3f);

    Advance(0.3);  // the dragged item is back in its cell, hidden
    EXPECT_EQ(cap->transform()->parent(), cap->Parent());
    Shot("home_worn.png");
    gd::SurfacePtr worn = display->Capture();
    ASSERT_TRUE(worn);
    // The model's head, in output pixels (the model stands at x 200 with its feet at y 700 of the
    // reference space, its head about 300 to 430 units above them).
    const int changed = ChangedPixels(bare.get(), worn.get(), {120, 1280 - 1130, 160, 130});
    EXPECT_GT(changed, 2000) << "the cap shows on the model's head";
    EXPECT_LT(ChangedPixels(bare.get(), worn.get(), {20, 24, 228, 76}), 20)
        << "the level plate stays as it was";
    // What the model draws for its head now comes from the cap's skeleton.
    const gd::Skeleton* sk = Model()->base_Skleton;
    ASSERT_NE(sk, nullptr);
    bool capShown = false;
    for (const auto& slot : sk->slots())
        if (slot.attachment &&
            slot.attachment->image.find("front_cap_leather") != std::string::npos)
            capShown = true;
    EXPECT_TRUE(capShown);

    // The settings drop-down unrolls over 0.1 s.
    Tap("setting_On");
    Advance(0.2);
    EXPECT_FLOAT_EQ(home->set_Template->fillAmount(), 1.0f);
    Shot("home_settings.png");
}

// Two pieces on the model at once: each changes the model where its part is.
TEST_F(HomeFlow, TwoPiecesWornTogetherBothShowOnTheModel) {
    ASSERT_NE(OpenHome(), nullptr);
    Frames(2);
    gd::SurfacePtr bare = display->Capture();
    LW::Equip* head = ItemOf(1001);
    LW::Equip* body = ItemOf(1002);
    ASSERT_TRUE(head && body);
    ASSERT_TRUE(gd::pointer::Drag(host, head->equipUI->gameObject(), Model()->gameObject()));
    Frames(2);
    Tap(body);
    Frames(1);
    Tap(body);
    Advance(0.5);
    EXPECT_EQ(Model()->equipID.count("head"), 1u);
    EXPECT_EQ(Model()->equipID.count("body"), 1u);
    Shot("home_two_pieces.png");
    gd::SurfacePtr dressed = display->Capture();
    ASSERT_TRUE(bare && dressed);
    const gd::Rect model = Model()->GetComponent<gd::RectTransform>()->worldRect();
    const float sx = bare->w / 720.0f, sy = bare->h / 1280.0f;
    const SDL_Rect r{static_cast<int>(model.x * sx),
                     static_cast<int>((1280 - model.y - model.height) * sy),
                     static_cast<int>(model.width * sx), static_cast<int>(model.height * sy)};
    EXPECT_GT(ChangedPixels(bare.get(), dressed.get(), r), 500);
}

}  // namespace
}  // namespace hometest
