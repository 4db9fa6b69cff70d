/*
 * Drives toggles, toggle groups and sliders on a laid-out canvas, by their setters and by
 * simulated pointer presses. The tests build controls under the fixture's canvas, collect what
 * onValueChanged sends, and compare both the final state and the changes that were reported. The
 * expected positions take {360, 640} as the centre of the canvas, which is where an object created
 * with only a size ends up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace gd;
using uitest_fixture::UiTest;

TEST_F(UiTest, TogglesInAGroupAreMutuallyExclusive) {
    auto* groupObj = RectTransform::Create("Speakers", canvasRect, {720, 200});
    auto* group = groupObj->gameObject()->AddComponent<ToggleGroup>();
    Toggle* left = Box("VirtualletImage_L", {200, 640}, {150, 150}, groupObj)
                       ->gameObject()
                       ->AddComponent<Toggle>();
    Toggle* right = Box("VirtualletImage_R", {520, 640}, {150, 150}, groupObj)
                        ->gameObject()
                        ->AddComponent<Toggle>();
    left->group(group);
    right->group(group);
    std::vector<bool> leftChanges, rightChanges;
    left->onValueChanged.AddListener([&](bool v) { leftChanges.push_back(v); });
    right->onValueChanged.AddListener([&](bool v) { rightChanges.push_back(v); });

    // The plain setter notifies, so leftChanges gets true; the tap on right then makes the group
    // switch left off, which adds false. Right has changed once by then, so its list holds a
    // single true.
    left->isOn(true);
    pointer::Tap(host, "VirtualletImage_R");
    EXPECT_FALSE(left->isOn());
    EXPECT_TRUE(right->isOn());
    EXPECT_EQ(leftChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(rightChanges, (std::vector<bool>{true}));

    // The one that is on stays on when tapped again.
    pointer::Tap(host, "VirtualletImage_R");
    EXPECT_TRUE(right->isOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), right);

    // A silent change sends nothing.
    left->SetIsOnWithoutNotify(true);
    EXPECT_EQ(leftChanges.size(), 2u);
    EXPECT_FALSE(right->isOn());
}

TEST_F(UiTest, LoneToggleFlipsOnEveryTapAndShowsItsCheckMark) {
    Image* img = Box("Audio", {360, 640}, {100, 100});
    auto* toggle = img->gameObject()->AddComponent<Toggle>();
    Image* check = Box("Checkmark", {360, 640}, {60, 60}, img->transform());
    // The mark covers the point where the tap lands, so as a raycast target it would be hit in
    // place of the Audio image.
    check->raycastTarget(false);
    toggle->graphic = Ref<Graphic>(check);
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    Frames(1);
    // The toggle shows its state through the graphic's alpha, 0 for off and 1 for on; the check
    // mark's object stays active.
    EXPECT_EQ(check->color().a, 0.0f);
    pointer::Tap(host, "Audio");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(check->color().a, 1.0f);
    pointer::Tap(host, "Audio");
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 2);
}

TEST_F(UiTest, SliderShowsItsValueByFillAndHandle) {
    auto* bar = RectTransform::Create("Bar", canvasRect, {600, 40});
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    auto* fillArea = RectTransform::Create("Fill Area", bar);
    fillArea->Stretch();
    auto* fill = RectTransform::Create("Fill", fillArea);
    fill->gameObject()->AddComponent<Image>();
    // With a zero sizeDelta the fill has no size of its own: its width is the span between its
    // anchors, taken as a share of the fill area.
    fill->anchorMin({0, 0});
    fill->sizeDelta({0, 0});
    auto* handle = RectTransform::Create("Handle", fillArea, {20, 40});
    slider->fillRect = Ref<RectTransform>(fill);
    slider->handleRect = Ref<RectTransform>(handle);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->value(0.25f);
    // The 600 wide bar is centred on x 360 and so runs from 60 to 660. A value of 0.25 fills 150
    // of it and puts the handle's centre at 210.
    EXPECT_NEAR(fill->worldRect().width, 150, 1e-3f);
    EXPECT_NEAR(fill->worldRect().x, 60, 1e-3f);
    EXPECT_NEAR(handle->worldCenter().x, 60 + 150, 1e-3f);
    slider->value(2);  // clamped
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_NEAR(fill->worldRect().width, 600, 1e-3f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f}));

    // A press on the bar sets the value there.
    pointer::TapAt(host, {60 + 450, 640});
    // The press at x 510 is 450 of 600 along the bar, hence 0.75. The later one at 210 would give
    // 0.25 if it were accepted.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    // Not while it cannot be used (a bar driven by a tween only).
    slider->interactable(false);
    pointer::TapAt(host, {60 + 150, 640});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
}
