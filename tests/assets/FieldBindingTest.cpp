/*
 * Exercises the conversion of JSON values into component fields without any prefab file. Widget
 * registers fields of many kinds, Fields::Set finds one by name in the type registry and calls its
 * setter, and TreeContext plays the loader's part by finding objects, queueing work and collecting
 * failures. Plain values are written at once, while references are only queued, so a test must
 * call Resolve before it reads them.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/assets/FieldBinding.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

enum class Level { Low, Middle, High };

class Widget : public gd::Behaviour {
  public:
    float MinScope = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    gd::Vector2 size;
    gd::Color tint;
    std::vector<int> ids;
    Level level = Level::Low;
    gd::Ref<gd::GameObject> target;
    gd::Ref<Widget> peer;
    // Holds the value behind the "scale" field, which is registered through the getter and setter
    // below instead of a member pointer.
    float scale_ = 1;
    float scale() const { return scale_; }
    void scale(float s) { scale_ = s; }
};

}  // namespace
}  // namespace gdtest

GD_REGISTER_TYPE(gdtest::Widget, gd::Behaviour);
// The enum field carries its own name table, so "High" becomes Level::High and a name outside the
// table is refused. For "scale" the same overloaded name is passed twice, and the parameter types
// pick the getter and the setter.
GD_REGISTER_FIELDS(gdtest::Widget, gd::Field("MinScope", &gdtest::Widget::MinScope),
                   gd::Field("count", &gdtest::Widget::count),
                   gd::Field("flag", &gdtest::Widget::flag),
                   gd::Field("label", &gdtest::Widget::label),
                   gd::Field("size", &gdtest::Widget::size),
                   gd::Field("tint", &gdtest::Widget::tint), gd::Field("ids", &gdtest::Widget::ids),
                   gd::EnumField("level", &gdtest::Widget::level,
                                 {{"Low", gdtest::Level::Low},
                                  {"Middle", gdtest::Level::Middle},
                                  {"High", gdtest::Level::High}}),
                   gd::Field("target", &gdtest::Widget::target),
                   gd::Field("peer", &gdtest::Widget::peer),
                   gd::Field("scale", &gdtest::Widget::scale, &gdtest::Widget::scale));

namespace gdtest {
namespace {

// A minimal file context: objects by name under one root, deferred work run on demand.
class TreeContext : public gd::FieldContext {
  public:
    explicit TreeContext(gd::GameObject* root) : root_(root) {}
    gd::GameObject* FindObject(std::string_view path) override {
        // An empty path means the root itself, which Find is not asked for.
        if (path.empty()) return root_;
        gd::Transform* t = root_->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    void Defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }
    void Fail(const std::string& message) override { failures.push_back(message); }
    // Runs the work in the order it was queued, then empties the queue so that a second call
    // repeats nothing. Queued work must not call Defer, because growing the vector would
    // invalidate the loop over it.
    void Resolve() {
        for (auto& f : deferred_) f();
        deferred_.clear();
    }
    std::vector<std::string> failures;

  private:
    gd::GameObject* root_;
    std::vector<std::function<void()>> deferred_;
};

class Fields : public EngineTest {
  protected:
    bool Set(Widget& w, const char* field, const nlohmann::json& value, std::string& err) {
        auto& reg = gd::TypeRegistry::Instance();
        const gd::FieldInfo* f = reg.FindField(*reg.Find<Widget>(), field);
        // The comma expression stores the reason and then returns false, so an unknown field is
        // reported in the same way as a refused value.
        if (!f) return err = "no field", false;
        return f->set(w, value, ctx, err);
    }
    // Must stay above ctx: members are initialised in declaration order, and ctx is built from
    // this pointer.
    gd::GameObject* root = gd::GameObject::Create("root");
    TreeContext ctx{root};
};

TEST_F(Fields, ValuesOfEveryKindAreSetFromJson) {
    auto* w = root->AddComponent<Widget>();
    std::string err;
    const std::vector<std::pair<const char*, nlohmann::json>> ok = {
        {"MinScope", 0.25}, {"count", 3},        {"flag", true},
        {"label", "hi"},    {"size", {280, 96}}, {"tint", "#ff000080"},
        {"ids", {1, 2, 3}}, {"level", "High"},   {"scale", 2}};
    for (auto& [field, value] : ok) EXPECT_TRUE(Set(*w, field, value, err)) << field << ": " << err;
    EXPECT_FLOAT_EQ(w->MinScope, 0.25f);
    EXPECT_EQ(w->count, 3);
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->size, gd::Vector2(280, 96));
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(w->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(w->ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->level, Level::High);
    EXPECT_FLOAT_EQ(w->scale_, 2);
}

TEST_F(Fields, ValuesOfTheWrongShapeAreRefusedWithAReason) {
    auto* w = root->AddComponent<Widget>();
    // Items of a list are counted from 0, so the "x" in {1, "x"} is reported as item 1.
    const std::vector<std::tuple<const char*, nlohmann::json, std::string>> bad = {
        {"count", 1.5, "expected an integer"},
        {"flag", 1, "expected true or false"},
        {"size", {1}, "expected a list of 2 numbers"},
        {"tint", "#12", "expected \"#rrggbb\""},
        {"ids", {1, "x"}, "item 1: expected an integer"},
        {"level", "Top", "unknown value"},
        {"target", "Bar", "expected a reference"}};
    for (auto& [field, value, reason] : bad) {
        std::string err;
        EXPECT_FALSE(Set(*w, field, value, err)) << field;
        EXPECT_NE(err.find(reason), std::string::npos) << field << ": " << err;
    }
}

TEST_F(Fields, ReferencesResolveAfterTheTreeIsBuiltOrFailByPath) {
    auto* w = root->AddComponent<Widget>();
    std::string err;
    // Setting succeeds although Panel does not exist yet, since only the shape of the value is
    // checked here. With "component" added, the reference leads to that component on the object
    // instead of the object itself.
    ASSERT_TRUE(Set(*w, "target", {{"ref", "Panel/Bar"}}, err));
    ASSERT_TRUE(Set(*w, "peer", {{"ref", "Panel/Bar"}, {"component", "Widget"}}, err));
    // The referenced object is created after the field was read, as a loader would.
    auto* panel = gd::GameObject::Create("Panel", root->transform());
    auto* bar = gd::GameObject::Create("Bar", panel->transform());
    auto* barWidget = bar->AddComponent<Widget>();
    ctx.Resolve();
    EXPECT_EQ(w->target.get(), bar);
    EXPECT_EQ(w->peer.get(), barWidget);
    EXPECT_TRUE(ctx.failures.empty());

    // A bad path is no error at this point either; it shows up as a failure in the context once
    // Resolve runs. The earlier Resolve emptied the queue, so exactly one failure is expected.
    ASSERT_TRUE(Set(*w, "target", {{"ref", "Nowhere"}}, err));
    ctx.Resolve();
    ASSERT_EQ(ctx.failures.size(), 1u);
    EXPECT_EQ(ctx.failures[0], "unresolved reference \"Nowhere\"");
}

}  // namespace
}  // namespace gdtest
