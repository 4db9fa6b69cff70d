// Finding an object by name, as scripted input and the autoplay bot address what is on screen.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class Find : public EngineTest {};

TEST_F(Find, TheFirstActiveOneDepthFirstThroughTheScenesThenThePersistentScene) {
    auto* panel = gd::GameObject::Create("Panel");
    auto* deep = gd::GameObject::Create("Group", panel->transform());
    auto* first = gd::GameObject::Create("Close", deep->transform());
    auto* second = gd::GameObject::Create("Close", panel->transform());
    auto* kept = gd::GameObject::Create("Bootstrap");
    gd::Object::DontDestroyOnLoad(kept);
    auto* inside = gd::GameObject::Create("Inside", kept->transform());

    // Depth first: the "Close" inside Group comes before its later sibling.
    EXPECT_EQ(gd::GameObject::Find("Close"), first);
    EXPECT_EQ(gd::GameObject::Find("Inside"), inside);
    EXPECT_EQ(gd::GameObject::Find("Missing"), nullptr);

    // An inactive object, or one under an inactive parent, is passed over.
    deep->SetActive(false);
    EXPECT_EQ(gd::GameObject::Find("Close"), second);
    EXPECT_EQ(gd::GameObject::Find("Group"), nullptr);
    kept->SetActive(false);
    EXPECT_EQ(gd::GameObject::Find("Inside"), nullptr);

    // The search from an object covers itself and its subtree only.
    EXPECT_EQ(panel->FindInChildren("Panel"), panel);
    EXPECT_EQ(panel->FindInChildren("Close"), second);
    EXPECT_EQ(second->FindInChildren("Panel"), nullptr);
}

}  // namespace
}  // namespace gdtest
