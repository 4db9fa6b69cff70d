// Panels that carry their own canvas, built the way the panel manager builds them: instantiated
// at the scene root (where the canvas is a root and lays itself out over the screen), then moved
// under their layer without keeping the world placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/assets/Prefab.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {

class PanelCanvasTest : public UiTest {
  protected:
    PanelCanvasTest() {
        // The top half of the screen.
        layer = RectTransform::Create("High", canvasRect);
        layer->anchorMin({0, 0.5f});
        layer->anchorMax({1, 1});
        layer->offsetMin({0, 0});
        layer->offsetMax({0, 0});
        layer->anchoredPosition3D({0, 0, 0});
        beneath = Box("Beneath", {360, 640}, {720, 1280});
    }

    GameObject* Panel(const std::string& rect) {
        const std::string json = R"({ "name": "Panel", "rect": )" + rect + R"(,
          "components": [ { "type": "Canvas", "overrideSorting": true, "sortingOrder": 50 },
                          { "type": "Image" } ] })";
        std::vector<std::string> errors;
        auto prefab = PrefabLoader::Parse(json, "Panel.prefab", &errors);
        EXPECT_TRUE(prefab && errors.empty()) << (errors.empty() ? "" : errors.front());
        if (!prefab) return nullptr;
        GameObject* go = PrefabLoader::Instantiate(*prefab, nullptr, &errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        Frames(1);  // a frame at the root, as while the panel's other assets load
        go->transform()->SetParent(layer, false);
        return go;
    }
    std::string HitAt(Vector2 reference) {
        GameObject* go = EventSystem::Raycast(ReferenceSpace::ToScreen(reference)).gameObject.get();
        return go ? go->name() : "";
    }

    RectTransform* layer = nullptr;
    Image* beneath = nullptr;
};

}  // namespace

TEST_F(PanelCanvasTest, APanelMovedUnderItsLayerKeepsTheRectangleItWasAuthoredWith) {
    struct Case {
        const char* rect;
        Rect world;  // expected, in the layer covering the top half (0, 640)-(720, 1280)
    };
    const Case cases[] = {
        {R"({ "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0] })",
         {0, 640, 720, 640}},
        {R"({ "anchorMin": [0.5, 0.2], "anchorMax": [0.5, 0.2], "size": [300, 100] })",
         {210, 718, 300, 100}},
        {R"({ "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [50, 40], "position": [10, 20] })",
         {10, 660, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        GameObject* panel = Panel(c.rect);
        ASSERT_NE(panel, nullptr);
        Frames(1);
        const auto* rt = RectTransform::Of(panel->transform());
        const Rect r = rt->worldRect();
        EXPECT_NEAR(r.x, c.world.x, 1e-3f);
        EXPECT_NEAR(r.y, c.world.y, 1e-3f);
        EXPECT_NEAR(r.width, c.world.width, 1e-3f);
        EXPECT_NEAR(r.height, c.world.height, 1e-3f);
        // Touches agree with the rectangle: inside on the panel, just outside on what lies under.
        EXPECT_EQ(HitAt({c.world.x + c.world.width / 2, c.world.y + c.world.height / 2}), "Panel");
        EXPECT_EQ(HitAt({c.world.x + c.world.width / 2, c.world.y - 5}), "Beneath");
        Object::Destroy(panel);
        Frames(1);
    }
}

TEST_F(PanelCanvasTest, AHiddenPanelWithItsOwnCanvasStopsTakingTapsAtOnce) {
    GameObject* panel = Panel(
        R"({ "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0] })");
    ASSERT_NE(panel, nullptr);
    Frames(1);
    ASSERT_EQ(HitAt({360, 960}), "Panel");
    panel->SetActive(false);
    EXPECT_EQ(HitAt({360, 960}), "Beneath");
    DrawList list = Collect();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].sourceObjectId, beneath->gameObject()->GetInstanceID());
    panel->SetActive(true);
    EXPECT_EQ(HitAt({360, 960}), "Panel");
    // Hidden, then freed at the end of the frame, as the panel manager hides panels.
    panel->SetActive(false);
    Object::Destroy(panel);
    EXPECT_EQ(HitAt({360, 960}), "Beneath");
    Frames(1);
    EXPECT_EQ(HitAt({360, 960}), "Beneath");
    EXPECT_EQ(Collect().commands.size(), 1u);
}
