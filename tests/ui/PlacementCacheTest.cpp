// World placement, rectangles and hierarchy activity are cached until something changes: after
// any change, what a cached object reports must equal what an untouched twin, changed the same
// way but never asked before, reports.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "platform/engine/GameObject.h"

using namespace gd;
using uitest_fixture::UiTest;

namespace {

// root holds mid and mid holds leaf, while other stands beside root on the canvas as a second
// parent to move things to. The pointers own nothing, so copying a Tree copies no objects.
struct Tree {
    RectTransform *root, *mid, *leaf, *other;
};

// Two calls with the same canvas give trees that lie in the same place and differ only in root's
// name, which is what lets ExpectSame compare them value by value.
Tree Build(RectTransform* canvas, const char* name) {
    Tree t;
    t.root = RectTransform::Create(name, canvas, {400, 300});
    t.root->anchoredPosition({30, -20});
    t.mid = RectTransform::Create("mid", t.root, {200, 100});
    // Spread anchors tie mid's rectangle to root's size, and leaf below fills mid less 5 units on
    // each side, so resizing root has to reach both.
    t.mid->anchorMin({0, 0});
    t.mid->anchorMax({1, 0.5f});
    t.mid->anchoredPosition({10, 15});
    t.mid->localEulerAngles({0, 0, 20});
    t.leaf = RectTransform::Create("leaf", t.mid, {50, 40});
    t.leaf->anchorMin({0, 0});
    t.leaf->anchorMax({1, 1});
    t.leaf->offsetMin({5, 5});
    t.leaf->offsetMax({-5, -5});
    t.other = RectTransform::Create("other", canvas, {100, 100});
    t.other->anchoredPosition({-200, 300});
    // The scale of 2 makes the two ways of reparenting differ: with the world placement kept,
    // leaf's local scale has to shrink to make up for it.
    t.other->localScale({2, 2, 1});
    return t;
}

// other is left out because no case changes it. Reading the values also fills the caches of both
// trees, so a tree is untouched only until its first pass through here.
void ExpectSame(const Tree& cached, const Tree& fresh) {
    for (auto pick : {&Tree::root, &Tree::mid, &Tree::leaf}) {
        const RectTransform* a = cached.*pick;
        const RectTransform* b = fresh.*pick;
        SCOPED_TRACE(a->name());
        const Affine2D ma = a->LocalToWorld(), mb = b->LocalToWorld();
        // Only the first pair names its type; the braces after it take theirs from it.
        for (auto [x, y] : {std::pair{ma.a, mb.a},
                            {ma.b, mb.b},
                            {ma.c, mb.c},
                            {ma.d, mb.d},
                            {ma.tx, mb.tx},
                            {ma.ty, mb.ty}})
            EXPECT_NEAR(x, y, 1e-3f);
        const Rect ra = a->rect(), rb = b->rect();
        EXPECT_NEAR(ra.width, rb.width, 1e-3f);
        EXPECT_NEAR(ra.height, rb.height, 1e-3f);
        EXPECT_NEAR(ra.x, rb.x, 1e-3f);
        EXPECT_NEAR(a->worldCenter().x, b->worldCenter().x, 1e-3f);
        EXPECT_NEAR(a->worldCenter().y, b->worldCenter().y, 1e-3f);
        EXPECT_EQ(a->gameObject()->activeInHierarchy(), b->gameObject()->activeInHierarchy());
    }
}

// The results are thrown away because the reads alone fill the caches. Without this call before a
// change, the cached tree would hold nothing stale and would behave like the fresh one.
void Ask(const Tree& t) {
    for (const RectTransform* r : {t.root, t.mid, t.leaf, t.other}) {
        (void)r->LocalToWorld();
        (void)r->rect();
        (void)r->gameObject()->activeInHierarchy();
    }
}

}  // namespace

TEST_F(UiTest, CachedPlacementFollowsEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(const Tree&)> change;
    };
    const Case cases[] = {
        {"root moved",
         [](const Tree& t) {
             t.root->localPosition({-50, 80, 0});
         }},
        {"root moved in world",
         [](const Tree& t) {
             t.root->position({100, 200, 0});
         }},
        {"root scaled",
         [](const Tree& t) {
             t.root->localScale({0.5f, 1.5f, 1});
         }},
        {"root turned",
         [](const Tree& t) {
             t.root->localEulerAngles({0, 0, -35});
         }},
        {"mid rotated",
         [](const Tree& t) {
             t.mid->Rotate({0, 0, 15});
         }},
        {"mid anchored elsewhere",
         [](const Tree& t) {
             t.mid->anchoredPosition({-40, 5});
         }},
        {"root resized",
         [](const Tree& t) {
             // Only root is touched, but mid and leaf change size through their anchors.
             t.root->sizeDelta({600, 100});
         }},
        {"mid anchors",
         [](const Tree& t) {
             t.mid->anchorMax({0.5f, 1});
         }},
        {"mid pivot",
         [](const Tree& t) {
             t.mid->pivot({0, 1});
         }},
        {"leaf offsets",
         [](const Tree& t) {
             t.leaf->offsetMax({-20, 0});
         }},
        {"leaf moved to root, local kept", [](const Tree& t) { t.leaf->SetParent(t.root, false); }},
        {"leaf moved under a scaled object, world kept",
         [](const Tree& t) { t.leaf->SetParent(t.other, true); }},
        {"mid moved under a scaled object, local kept",
         [](const Tree& t) { t.mid->SetParent(t.other, false); }},
        {"root hidden", [](const Tree& t) { t.root->gameObject()->SetActive(false); }},
        {"mid hidden then leaf moved out",
         [](const Tree& t) {
             // leaf goes inactive through mid and must become active again under other, though its
             // own flag never changed.
             t.mid->gameObject()->SetActive(false);
             t.leaf->SetParent(t.other, true);
         }},
        {"mid hidden and shown",
         [](const Tree& t) {
             t.mid->gameObject()->SetActive(false);
             t.mid->gameObject()->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Tree cached = Build(canvasRect, "cached");
        const Tree fresh = Build(canvasRect, "fresh");
        Ask(cached);
        c.change(cached);
        c.change(fresh);
        ExpectSame(cached, fresh);
        Ask(cached);
        ExpectSame(cached, fresh);  // and once more, now from the refilled caches
        // mid or leaf may sit under other by now, so destroying both top objects covers every
        // place the change can have left them.
        for (const Tree& t : {cached, fresh}) {
            Object::Destroy(t.root->gameObject());
            Object::Destroy(t.other->gameObject());
        }
        Frames(1);
    }
}

// A new object under an inactive parent is inactive, though its own activity was asked while
// it was being built.
TEST_F(UiTest, AnObjectCreatedUnderAHiddenParentIsInactive) {
    auto* parent = RectTransform::Create("parent", canvasRect);
    parent->gameObject()->SetActive(false);
    auto* child = RectTransform::Create("child", parent);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The check above has just asked for the child's activity and got false, so showing the parent
    // must drop that answer.
    parent->gameObject()->SetActive(true);
    EXPECT_TRUE(child->gameObject()->activeInHierarchy());
}
