/*
 * Covers the transform tree together with a few engine services that need little set-up. The
 * hierarchy tests build small trees and check how reparenting converts coordinates, how cycles are
 * refused and how children are ordered and found by path. The others check the filtering of
 * touches, the repeatability and bounds of random draws, and the base types recorded in the type
 * registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class Hierarchy : public EngineTest {};

TEST_F(Hierarchy, ReparentingKeepsWorldPlacementOrLocalValues) {
    auto* a = gd::GameObject::Create("a");
    a->transform()->localPosition({100, 50});
    a->transform()->localScale({2, 2, 1});
    auto* b = gd::GameObject::Create("b");
    b->transform()->localPosition({120, 70});

    // Keeping the world placement means undoing a's position and scale: local x becomes (120 -
    // 100) / 2 = 10 and local scale 1 / 2 = 0.5.
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().x, 120, 1e-4);
    EXPECT_NEAR(b->transform()->localPosition().x, 10, 1e-4);
    EXPECT_NEAR(b->transform()->localScale().x, 0.5, 1e-6);

    auto* c = gd::GameObject::Create("c");
    c->transform()->localPosition({5, 5});
    // Here the local values stay and the world position follows from them: 100 + 5 * 2 = 110.
    c->transform()->SetParent(a->transform(), false);
    EXPECT_EQ(c->transform()->localPosition(), gd::Vector3(5, 5));
    EXPECT_NEAR(c->transform()->position().x, 110, 1e-4);
    EXPECT_EQ(a->transform()->childCount(), 2);
    EXPECT_EQ(a->transform()->Find("c"), c->transform());
}

TEST_F(Hierarchy, ACycleIsRefused) {
    auto* a = gd::GameObject::Create("a");
    auto* b = gd::GameObject::Create("b", a->transform());
    // b is already a child of a, so this would make a its own ancestor. The call leaves a without
    // a parent and logs the reason.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(Logged("descendant"));
}

TEST_F(Hierarchy, SiblingOrderAndPathLookup) {
    auto* root = gd::GameObject::Create("root");
    for (const char* n : {"x", "y", "z"}) gd::GameObject::Create(n, root->transform());
    // Moves z from index 2 to the front, which gives the order z, x, y.
    root->transform()->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0)->name(), "z");
    gd::GameObject::Create("leaf", root->transform()->Find("y"));
    // Each part of the path goes down one level, and a part that matches no child gives null.
    EXPECT_NE(root->transform()->Find("y/leaf"), nullptr);
    EXPECT_EQ(root->transform()->Find("y/none"), nullptr);
}

TEST_F(Hierarchy, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
    // Of the four pointer calls below, finger 1's down and move are dropped because finger 0 is
    // still held, which leaves finger 0's down and up.
    gd::Input::multiTouchEnabled(false);
    host.PointerDown({10, 10}, 0);
    host.PointerDown({50, 50}, 1);
    host.PointerMove({60, 60}, 1);
    host.PointerUp({12, 12}, 0);
    auto events = gd::Input::TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, gd::PointerPhase::Down);
    EXPECT_EQ(events[1].phase, gd::PointerPhase::Up);
    EXPECT_EQ(events[1].position, gd::Vector2(12, 12));
}

TEST(RandomSource, TheSameSeedGivesTheSameDrawsAndRangesHoldTheirBounds) {
    gd::Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(gd::Random::Range(0, 10));
    // Seeding again restarts the sequence, so the next fifty draws must repeat the first fifty one
    // by one.
    gd::Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(gd::Random::Range(0, 10), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        const float v = gd::Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        const float r = gd::Random::Range(2.0f, 3.0f);
        EXPECT_GE(r, 2.0f);
        // The float range may return its upper bound, whereas value() stays below 1.
        EXPECT_LE(r, 3.0f);
    }
    // An empty range returns its single bound.
    EXPECT_EQ(gd::Random::Range(5, 5), 5);
}

TEST(TypeRegistryTest, EngineTypesAreRegisteredWithTheirBases) {
    auto& reg = gd::TypeRegistry::Instance();
    const gd::TypeInfo* t = reg.Find("Transform");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(reg.BaseOf(*t)->name, "Component");
    // IsA follows the whole chain of bases, so it also reaches gd::Object above the direct base
    // Component.
    EXPECT_TRUE(reg.IsA(*t, typeid(gd::Object)));
    EXPECT_TRUE(t->createComponent != nullptr);
}

}  // namespace
}  // namespace gdtest
