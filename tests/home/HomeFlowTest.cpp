#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "home/HomeFixture.h"
#include "platform/render/Display.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/ui/Button.h"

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
        const std::filesystem::path out =
            std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
            name;
        EXPECT_TRUE(display->SaveScreenshot(out.string()));
        return out.string();
    }
    std::unique_ptr<gd::Display> display;
};

TEST_F(HomeFlow, DraggingAPieceOntoTheModelWearsItAndTheStartButtonPulses) {
    ASSERT_NE(OpenHome(), nullptr);
    Frames(2);  // icons arrive
    Shot("home_open.png");
    LW::Equip* cap = ItemOf(1001);  // head, free at the first level
    ASSERT_NE(cap, nullptr);
    EXPECT_FALSE(home->start_Btn->interactable());

    ASSERT_TRUE(gd::uitest::Drag(host, cap->equipUI->gameObject(), Model()->gameObject()));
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
    // What the model draws for its head now comes from the cap's skeleton.
    const gd::Skeleton* sk = Model()->base_Skleton;
    ASSERT_NE(sk, nullptr);
    bool capShown = false;
    for (const auto& slot : sk->slots())
        if (slot.attachment &&
            slot.attachment->image.find("front_cap_leather") != std::string::npos)
            capShown = true;
    EXPECT_TRUE(capShown);
}

}  // namespace
}  // namespace hometest
