/*
 * Tests the small UI helpers on real controls built in code. The event-driven ones (right clicks,
 * toggle selection, font colours) are checked straight after the call that triggers them. The
 * animated ones (rotation, scale pulse) are checked after advancing the clock by a known time.
 * Right-click callbacks and the time scale are static, so the fixture puts both back after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/RotateXYZ.h"
#include "framework/util/ScaleXYZ.h"
#include "framework/util/ToggleFontColors.h"
#include "framework/util/UIExtension.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace gd;

namespace {
class UiUtilitiesTest : public gdtest::GameTest {
  protected:
    ~UiUtilitiesTest() override {
        // The callbacks capture a test's locals by reference and would dangle if they stayed in
        // this static table.
        LW::UIExtension::relectableRightClickEvent.clear();
        // The pulse test stops game time; left at 0 it would freeze later tests that depend on it.
        Time::timeScale(1);
    }
};
}  // namespace

TEST_F(UiUtilitiesTest, RightClickCallbacksRunInRegistrationOrderPerControl) {
    auto* a = RectTransform::Create("A")->gameObject()->AddComponent<Button>();
    auto* b = RectTransform::Create("B")->gameObject()->AddComponent<Button>();
    std::vector<std::string> calls;
    LW::UIExtension::SelectableRightClick(a);  // none registered: nothing happens
    LW::UIExtension::AddRightClick(a, [&] { calls.push_back("a1"); });
    LW::UIExtension::AddRightClick(a, nullptr);  // an absent callback is skipped
    LW::UIExtension::AddRightClick(a, [&] { calls.push_back("a2"); });
    LW::UIExtension::AddRightClick(b, [&] { calls.push_back("b1"); });
    LW::UIExtension::SelectableRightClick(a);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(UiUtilitiesTest, SelectedToggleIsTheFirstActiveOneThatIsOn) {
    auto* root = RectTransform::Create("Group");
    auto* group = root->gameObject()->AddComponent<ToggleGroup>();
    // Lets the group rest with no toggle on, the state the first expectation checks.
    group->allowSwitchOff = true;
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = RectTransform::Create("T" + std::to_string(i), root)
                   ->gameObject()
                   ->AddComponent<Toggle>();
        t[i]->group(group);
    }
    EXPECT_EQ(LW::UIExtension::GetSelectedToggle(group), nullptr);
    t[1]->isOn(true);
    EXPECT_EQ(LW::UIExtension::GetSelectedToggle(group), t[1]);
    // The toggle stays on but its object is inactive, so the search passes over it and finds no
    // other.
    t[1]->gameObject()->SetActive(false);  // an inactive toggle does not count
    EXPECT_EQ(LW::UIExtension::GetSelectedToggle(group), nullptr);
    EXPECT_EQ(LW::UIExtension::GetSelectedToggle(nullptr), nullptr);
}

TEST_F(UiUtilitiesTest, ToggleFontColorsFollowsTheToggle) {
    auto* go = RectTransform::Create("Vibration")->gameObject();
    auto* toggle = go->AddComponent<Toggle>();
    auto* label =
        RectTransform::Create("Label", go->transform())->gameObject()->AddComponent<Text>();
    auto* colors = go->AddComponent<LW::ToggleFontColors>();
    colors->pitchColor = {1, 0.8f, 0, 1};
    colors->notCheckedColor = {0.5f, 0.5f, 0.5f, 1};
    colors->ChangeColor(true);  // no label yet: nothing to colour
    colors->proUGUI = Ref<Text>(label);
    // The test makes this connection itself; ChangeColor only picks between the two colours by the
    // flag it is given.
    toggle->onValueChanged.AddListener([colors](bool on) { colors->ChangeColor(on); });
    toggle->isOn(true);
    EXPECT_EQ(label->color(), colors->pitchColor);
    toggle->isOn(false);
    EXPECT_EQ(label->color(), colors->notCheckedColor);
}

TEST_F(UiUtilitiesTest, RotateSpinsClockwiseAtItsSpeedOnGameTime) {
    auto* go = GameObject::Create("Loading");
    go->AddComponent<LW::RotateXYZ>()->RotateSpeed = 90;
    Advance(1.0);
    // 90 degrees per second for one second; negative z is clockwise when seen from the front. The
    // tolerance absorbs frame rounding.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, -90, 0.5f);
}

TEST_F(UiUtilitiesTest, ScalePulsesOnUnscaledTime) {
    auto* go = GameObject::Create("Pulse");
    go->AddComponent<LW::ScaleXYZ>();
    // With game time stopped, any change of scale must come from the unscaled clock.
    Time::timeScale(0);
    Advance(0.5);  // its first frame starts the pulse and counts towards it
    // Half a second takes the scale from 1.0 up to 1.2, and the next half second brings it back.
    EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 0.01f);
    Advance(0.5);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 0.01f);
}
