/*
 * Checks the text-reveal tween by stepping the engine clock by hand and reading back what the
 * label's layout shows at that moment. One test follows a reveal to its end; the other stops
 * reveals early, with and without completing them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "support/EngineFixture.h"

using namespace gd;

namespace {
class TypewriterTest : public gdtest::EngineTest {
  protected:
    Text* Label() {
        auto* rt = RectTransform::Create("ConversationalText", nullptr, {600, 200});
        return rt->gameObject()->AddComponent<Text>();
    }
    static std::string Shown(const Text* t) {
        std::string s;
        for (const auto& p : t->Layout()) s += p.text;
        return s;
    }
};
}  // namespace

TEST_F(TypewriterTest, WritesTheLineOutOverTheDurationWithoutShowingMarkup) {
    Text* label = Label();
    bool done = false;
    // 8 visible characters; the colour tags never show and never count.
    DOText(label, "ab<color=#FF0000>cdef</color>gh", 0.8f)->OnComplete([&] { done = true; });
    // At 0.8 s for 8 characters each takes 0.1 s, so 0.3 s reveals three.
    Advance(0.3);
    EXPECT_EQ(Shown(label), "abc");
    const auto pieces = label->Layout();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].text, "c");
    EXPECT_EQ(pieces[1].color, (Color{1, 0, 0, 1}));
    Advance(0.3);
    EXPECT_EQ(Shown(label), "abcdef");
    EXPECT_FALSE(done);
    // The clock now reaches 0.9 s, past the end, so the callback has run and the visibility limit
    // is back at -1.
    Advance(0.3);
    EXPECT_EQ(Shown(label), "abcdefgh");
    EXPECT_TRUE(done);
    EXPECT_EQ(label->maxVisibleCharacters, -1);
}

TEST_F(TypewriterTest, StoppingWithCompleteShowsTheWholeLine) {
    Text* label = Label();
    DOText(label, "一二三四五六", 4.5f);
    Advance(1.0);
    // Both sizes are byte counts, so this proves only that part of the line is still hidden.
    EXPECT_LT(Shown(label).size(), std::string("一二三四五六").size());
    DOKill(label, true);
    EXPECT_EQ(Shown(label), "一二三四五六");

    // Setting new text shows it all at once.
    DOText(label, "abc", 1);
    Advance(0.5);
    label->text("xyz");
    DOKill(label);
    EXPECT_EQ(Shown(label), "xyz");
}
