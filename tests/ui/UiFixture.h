#pragma once
// A headless host with a root canvas, a UI camera and an event router, at the reference screen
// size unless a test changes it.
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace uitest_fixture {

class UiTest : public gdtest::EngineTest {
  protected:
    UiTest() {
        gd::Screen::SetSize(720, 1280);
        canvasRect = gd::RectTransform::Create("Canvas");
        canvas = canvasRect->gameObject()->AddComponent<gd::Canvas>();
        auto* cam = gd::GameObject::Create("Main Camera", canvasRect);
        cam->AddComponent<gd::Camera>();
        gd::GameObject::Create("EventSystem")->AddComponent<gd::EventSystem>();
    }
    ~UiTest() override { gd::Screen::SetSize(720, 1280); }

    // An image at a reference-space centre with a size, under `parent` (the canvas by default).
    gd::Image* Box(const char* name, gd::Vector2 centre, gd::Vector2 size,
                   gd::Transform* parent = nullptr) {
        auto* rt = gd::RectTransform::Create(name, parent ? parent : canvasRect, size);
        rt->position({centre.x, centre.y, 0});
        return rt->gameObject()->AddComponent<gd::Image>();
    }

    gd::DrawList Collect() {
        gd::DrawList list;
        gd::DrawSources::Collect(list);
        return list;
    }

    gd::RectTransform* canvasRect = nullptr;
    gd::Canvas* canvas = nullptr;
};

}  // namespace uitest_fixture
