/*
 * Builds one UI prefab from a fixture file and checks that its rect, image, slider and text
 * settings reach the live components. The file is read with a plain stream and passed to
 * PrefabLoader::Parse as text, then Instantiate places the result under a parent of 720 x 1280,
 * which gives the root's rect a known size to be measured against.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/ContentPaths.h"
#include "platform/assets/Prefab.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class UIPrefabs : public EngineTest {};

TEST_F(UIPrefabs, RectsAndUIComponentsComeFromTheFile) {
    auto text = gd::ContentPaths::ReadText("../tests/assets/fixtures/Bundle/UIPrefab/Bar.prefab");
    EXPECT_FALSE(text);  // no climbing out of the content folders
    std::ifstream in(std::string(GD_TEST_DATA_DIR) + "/assets/fixtures/Bundle/UIPrefab/Bar.prefab");
    std::string body((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> errors;
    auto prefab = gd::PrefabLoader::Parse(body, "Bar.prefab", &errors);
    auto* parent = gd::RectTransform::Create("Parent", nullptr, {720, 1280});
    gd::GameObject* go = gd::PrefabLoader::Instantiate(*prefab, parent, &errors);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* rt = go->GetComponent<gd::RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_FLOAT_EQ(rt->rect().width, 720);
    EXPECT_FLOAT_EQ(rt->rect().height, 1280);
    auto* img = go->GetComponent<gd::Image>();
    EXPECT_EQ(img->sprite(), "Bundle/UI/common/shade.png");
    EXPECT_FLOAT_EQ(img->color().a, 0.8f);
    EXPECT_FALSE(img->raycastTarget());

    auto* fill = go->transform()->Find("Fill")->gameObject()->GetComponent<gd::RectTransform>();
    EXPECT_EQ(fill->sizeDelta(), gd::Vector2(280, 96));
    EXPECT_EQ(fill->anchoredPosition(), gd::Vector2(10, -5));
    auto* fillImage = fill->gameObject()->GetComponent<gd::Image>();
    EXPECT_EQ(fillImage->type, gd::ImageType::Filled);
    EXPECT_EQ(fillImage->fillMethod, gd::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0.45f);
    auto* slider = go->GetComponent<gd::Slider>();
    // Comparing pointers shows that the slider's reference was resolved to the Fill object of this
    // very instance, whose image also shows the slider's value of 0.45.
    EXPECT_EQ(slider->fillRect.get(), fill);
    EXPECT_FLOAT_EQ(slider->value(), 0.45f);
    auto* label = go->transform()->Find("Label")->gameObject()->GetComponent<gd::Text>();
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->alignment, gd::TextAnchor::MiddleCenter);
}

}  // namespace
}  // namespace gdtest
