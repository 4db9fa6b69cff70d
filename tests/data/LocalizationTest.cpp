// Localized widgets fill themselves on their first frame from the language's text table.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/Localization.h"
#include "framework/core/GameComponent.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
using gd::SystemLanguage;
using LW::LocalType;

// The tests start a data component in a chosen language, build widgets that carry an
// LW::Localization, and run one frame to see text or image filled in. Start must come before that
// frame, since the widgets take their rows from the data component. Framework objects, the cached
// language and loaded assets are shared between tests, so they are reset around each test or case.
class LocalizationTest : public gdtest::DataTest {
  protected:
    LocalizationTest() { gdtest::ResetFramework(); }
    ~LocalizationTest() override {
        gdtest::ResetFramework();
        gd::Addressables::Clear();
    }
    void Start(SystemLanguage language) {
        // The override comes first because the component picks its text table by language when it
        // starts.
        gd::Device::SetLanguageOverride(language);
        LW::GameComponent::AddComponent<LW::DataComponent>();
    }
    template <class Widget>
    Widget* Make(LocalType type, int id) {
        // The starting size differs from both image sizes used below, so a changed sizeDelta
        // proves that the image's own size was applied.
        auto* rt = gd::RectTransform::Create("widget", nullptr, {100, 50});
        auto* widget = rt->gameObject()->AddComponent<Widget>();
        auto* local = rt->gameObject()->AddComponent<LW::Localization>();
        // Type and id can be set after AddComponent because the component reads them on its first
        // frame, not when it is added.
        local->localType = type;
        local->id = id;
        return widget;
    }
};

TEST_F(LocalizationTest, TextWidgetsShowTheirRowOnTheirFirstFrame) {
    Start(SystemLanguage::English);
    auto* text = Make<gd::Text>(LocalType::Text, 5);
    // This widget has a valid id too, so only its type None keeps row 5 away from it.
    auto* untouched = Make<gd::Text>(LocalType::None, 5);
    untouched->text("as designed");
    EXPECT_EQ(text->text(), "");
    Frames(1);
    EXPECT_EQ(text->text(), "Fight!");
    EXPECT_EQ(untouched->text(), "as designed");
}

TEST_F(LocalizationTest, ImagesComeFromTheLanguagesFolderAtTheirOwnSize) {
    struct Case {
        SystemLanguage device;
        const char* path;
        gd::Vector2 size;
    };
    for (const Case& c :
         {Case{SystemLanguage::German, "Bundle/UI/German/title_logo.png", {40, 20}},
          Case{SystemLanguage::Japanese, "Bundle/UI/English/title_logo.png", {30, 10}}}) {
        // The previous case's data component has to go before Start adds one for the next
        // language, and the cached language with it.
        gdtest::ResetFramework();
        LW::Language::Reset();
        Start(c.device);
        auto* image = Make<gd::Image>(LocalType::Image, 7);
        Frames(1);
        EXPECT_TRUE(Logged(c.path)) << c.path;
        EXPECT_EQ(image->sprite(), c.path);
        EXPECT_EQ(image->rectTransform()->sizeDelta(), c.size) << c.path;
        EXPECT_EQ(gd::Addressables::LoadCount(c.path), 1);  // held while the widget lives
        // The load count is checked one frame after Destroy, when the widget has let go of its
        // image: it goes from 1 to 0.
        gd::Object::Destroy(image->gameObject());
        Frames(1);
        EXPECT_EQ(gd::Addressables::LoadCount(c.path), 0);
    }
}

TEST_F(LocalizationTest, AMissingTextIdIsReportedAndTheWidgetLeftAlone) {
    Start(SystemLanguage::English);
    auto* text = Make<gd::Text>(LocalType::Text, 404);
    // The placeholder is set before the first frame, so it would be lost if a failed lookup still
    // wrote to the widget.
    text->text("placeholder");
    Frames(1);
    EXPECT_EQ(text->text(), "placeholder");
    EXPECT_TRUE(Logged("Localization on widget: text id 404 is not in Data/English"));
}

}  // namespace
