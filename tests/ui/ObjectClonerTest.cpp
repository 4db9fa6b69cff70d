/*
 * Verifies that copying an object tree carries over every registered field and redirects
 * references within the tree to the copies. The main test takes its work from the type registry,
 * so a newly registered component is covered without adding a test: it changes each field away
 * from its default, copies the tree and compares both sides. OtherValues and Same handle the field
 * types by value, while ConcreteFor and CounterpartOf build and match the references. The
 * remaining tests pin down single cases: a styled label, a reference leaving the tree, and a field
 * without a getter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectCloner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/EngineFixture.h"

using namespace gd;

namespace {

// Values other than a given one, of the types serialised fields hold, in the order to try them:
// a setter may clamp or round (a slider's value, an image's fill), so the first one that the
// getter reads back different from the default is kept.
std::vector<std::any> OtherValues(const std::any& v) {
    // Moves a colour channel by half while keeping it between 0 and 1: 0.2 becomes 0.7, and 1
    // becomes 0.5. Adding a fixed amount could be lost to clamping.
    auto shift = [](float f) { return f < 0.5f ? f + 0.5f : f - 0.5f; };
    // any_cast matches the exact type and converts nothing, so at most one of these branches
    // applies and their order does not matter.
    if (auto* b = std::any_cast<bool>(&v)) return {!*b};
    if (auto* i = std::any_cast<int>(&v)) return {*i + 1, *i - 1};
    // Enumerations: 0 and 1 are values of every one.
    if (auto* e = std::any_cast<long long>(&v)) return {*e == 0 ? 1LL : 0LL};
    // For a value limited to 0 to 1 with default 1, the first try of 2 is clamped back to 1 and
    // the second, 0.5, sticks.
    if (auto* f = std::any_cast<float>(&v)) return {*f + 1, *f - 0.5f, *f + 0.25f};
    if (auto* d = std::any_cast<double>(&v)) return {*d + 1, *d - 0.5};
    if (auto* s = std::any_cast<std::string>(&v)) return {*s + "copied"};
    if (auto* p = std::any_cast<Vector2>(&v)) return {Vector2{p->x + 1, p->y + 2}};
    if (auto* p = std::any_cast<Vector3>(&v)) return {Vector3{p->x + 1, p->y + 2, p->z + 3}};
    if (auto* c = std::any_cast<Color>(&v))
        return {Color{shift(c->r), shift(c->g), shift(c->b), shift(c->a)}};
    if (auto* ids = std::any_cast<std::vector<int>>(&v)) {
        auto more = *ids;
        more.push_back(7);
        return {more};
    }
    if (std::any_cast<std::shared_ptr<SkeletonDataAsset>>(&v))
        return {SkeletonDataAsset::FromData(std::make_shared<SkeletonData>())};
    // No candidates for an unknown type: the caller then fails the field instead of skipping it. A
    // field of a new type needs a branch both here and in Same.
    return {};
}

std::optional<bool> Same(const std::any& a, const std::any& b) {
    if (a.type() != b.type()) return false;
    // The pointer argument only lets the compiler deduce T; it is null and is never read. The cast
    // of b cannot throw, because the two types were found equal above.
    auto same = [&]<class T>(const T*) -> std::optional<bool> {
        if (auto* x = std::any_cast<T>(&a)) return *x == std::any_cast<T>(b);
        return std::nullopt;
    };
    for (auto r :
         {same((bool*)nullptr), same((int*)nullptr), same((long long*)nullptr),
          same((float*)nullptr), same((double*)nullptr), same((std::string*)nullptr),
          same((Vector2*)nullptr), same((Vector3*)nullptr), same((Color*)nullptr),
          same((std::vector<int>*)nullptr), same((std::shared_ptr<SkeletonDataAsset>*)nullptr)})
        if (r) return r;
    return std::nullopt;  // a type this test does not know
}

// A concrete registered component type that a reference to `type` may point at.
const TypeInfo* ConcreteFor(std::type_index type) {
    auto& reg = TypeRegistry::Instance();
    // The type itself is preferred. An abstract one such as a base class has no createComponent,
    // and the first registered type derived from it is taken instead; null means there is none.
    if (const TypeInfo* t = reg.Find(type); t && t->createComponent) return t;
    for (const auto& t : reg.All())
        if (t->createComponent && reg.IsA(*t, type)) return t.get();
    return nullptr;
}

// The object at the same place under `root` as `object` under `originalRoot`.
GameObject* Counterpart(const GameObject* object, const GameObject* originalRoot,
                        GameObject* root) {
    // The root is matched by identity, since a copy's root need not be searched for. Anything else
    // is looked up by name alone, so the names below the root have to be distinct.
    if (object == originalRoot) return root;
    Transform* t = root->transform()->Find(object->name());
    return t ? t->gameObject() : nullptr;
}

Object* CounterpartOf(const Object* target, const GameObject* originalRoot, GameObject* root) {
    if (auto* go = dynamic_cast<const GameObject*>(target))
        return Counterpart(go, originalRoot, root);
    auto* c = dynamic_cast<const Component*>(target);
    GameObject* go = c ? Counterpart(c->gameObject(), originalRoot, root) : nullptr;
    if (!go) return nullptr;
    // The exact dynamic type is compared, not a base. The first match wins, so this suits objects
    // with one component of each type.
    for (auto& mine : go->components())
        if (typeid(*mine) == typeid(*c)) return mine.get();
    return nullptr;
}

class ObjectClonerTest : public gdtest::GameTest {};

// Every field of every registered component type: set to something other than its default,
// copied, read back from the copy. References point at children of the copied tree, so the copy
// must point at the children's copies.
TEST_F(ObjectClonerTest, ACopyKeepsEveryRegisteredFieldOfEveryType) {
    auto& reg = TypeRegistry::Instance();
    int typesCopied = 0;
    for (const auto& type : reg.All()) {
        const auto fields = reg.AllFields(*type);
        // Types that cannot be created or have no fields offer nothing to copy.
        if (!type->createComponent || fields.empty()) continue;
        SCOPED_TRACE(type->name);
        // Built inactive, as a template kept for copying is: no Awake runs.
        GameObject* root = GameObject::Create(type->name + "Template");
        root->SetActive(false);
        Component* original = root->AddComponent(*type);
        ASSERT_NE(original, nullptr);
        // A second, untouched component supplies the defaults. The original cannot, because
        // setting one field may change another, as setting a label's text resets its visible
        // characters.
        GameObject* freshRoot = GameObject::Create(type->name + "Default");
        freshRoot->SetActive(false);
        Component* fresh = freshRoot->AddComponent(*type);

        for (const FieldInfo* field : fields) {
            SCOPED_TRACE(field->name);
            if (field->reference) {
                // Naming the holder after its field keeps the children's names distinct, which the
                // lookup by name depends on.
                GameObject* holder = GameObject::Create("ref_" + field->name, root->transform());
                Object* target = holder;
                if (*field->reference != typeid(GameObject)) {
                    const TypeInfo* concrete = ConcreteFor(*field->reference);
                    ASSERT_NE(concrete, nullptr) << "nothing registered to point at";
                    target = holder->AddComponent(*concrete);
                }
                field->put(*original, FieldValue{{}, target});
                // Reading back at once shows that setter and getter belong to the same field; a
                // wrong pair would make the later comparison meaningless.
                ASSERT_EQ(field->get(*original).target, target) << "the getter reads another field";
                continue;
            }
            const std::any before = field->get(*fresh).value;
            bool changed = false;
            for (const std::any& other : OtherValues(before)) {
                field->put(*original, FieldValue{other});
                // Compares what the getter returns, not what was put: a setter that clamps may
                // have turned the new value back into the default.
                const std::optional<bool> same = Same(field->get(*original).value, before);
                ASSERT_TRUE(same.has_value()) << "a value of a type this test cannot make";
                if (!*same) {
                    changed = true;
                    break;
                }
            }
            // A field left at its default would pass even if the copier ignored it, so the test
            // stops here.
            ASSERT_TRUE(changed) << "no value other than the default sticks";
        }

        GameObject* copy = ObjectCloner::CopyTree(root, nullptr);
        Component* copied = nullptr;
        for (auto& c : copy->components())
            if (std::type_index(typeid(*c)) == type->type) copied = c.get();
        ASSERT_NE(copied, nullptr);
        for (const FieldInfo* field : fields) {
            SCOPED_TRACE(field->name);
            // The wanted value is read from the original only now, after all fields were set, so
            // side effects between setters count as part of the state to be copied.
            const FieldValue want = field->get(*original), got = field->get(*copied);
            if (field->reference) {
                ASSERT_NE(got.target, nullptr);
                // Checked apart from the next line to tell the likeliest failure, a pointer copied
                // as it is, from one that leads to a wrong object.
                EXPECT_NE(got.target, want.target) << "still points into the original";
                EXPECT_EQ(got.target, CounterpartOf(want.target, root, copy));
            } else {
                EXPECT_EQ(Same(got.value, want.value), std::optional<bool>(true));
            }
        }
        // All three trees go before the next type is built, so the types do not pile up in one
        // scene.
        Object::Destroy(root);
        Object::Destroy(freshRoot);
        Object::Destroy(copy);
        Frames(1);
        ++typesCopied;
    }
    // The UI toolkit's own types at least; the game's add theirs.
    EXPECT_GE(typesCopied, 10);
}

// The label that lost its outline in copies: a pooled template's look, as the player sees it.
TEST_F(ObjectClonerTest, ACopiedLabelKeepsItsOutlineAndWhatItShows) {
    auto* rt = RectTransform::Create("Label", nullptr, {300, 60});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text("<b>12</b> coins");
    label->outlineWidth = 2;
    label->outlineColor = Color{0, 0, 0, 1};
    // Three visible characters are fewer than the text has, so a copy that falls back to showing
    // everything is noticed.
    label->maxVisibleCharacters = 3;
    GameObject* copy = ObjectCloner::CopyTree(rt->gameObject(), nullptr);
    auto* copied = copy->GetComponent<Text>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "<b>12</b> coins");
    EXPECT_EQ(copied->outlineWidth, 2);
    EXPECT_EQ(copied->outlineColor, (Color{0, 0, 0, 1}));
    // Set after the text, which would otherwise show it all again.
    EXPECT_EQ(copied->maxVisibleCharacters, 3);
}

TEST_F(ObjectClonerTest, ReferencesOutsideTheCopiedTreeKeepTheirTarget) {
    // Lies outside the tree being copied, unlike the check mark, which is a child of the option.
    // One toggle thus covers both rules: the group stays the same object, while the graphic must
    // become the copy's own child.
    auto* outside = GameObject::Create("Elsewhere")->AddComponent<ToggleGroup>();
    auto* rt = RectTransform::Create("Option", nullptr, {100, 40});
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    auto* mark =
        RectTransform::Create("Checkmark", rt, {20, 20})->gameObject()->AddComponent<Image>();
    toggle->graphic = mark;
    toggle->group(outside);
    // Set without notifying, so the state to be copied is in place before anything can react to
    // it.
    toggle->SetIsOnWithoutNotify(true);

    GameObject* copy = ObjectCloner::CopyTree(rt->gameObject(), nullptr);
    auto* copied = copy->GetComponent<Toggle>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isOn());
    EXPECT_EQ(copied->group(), outside);
    ASSERT_NE(copied->graphic.get(), nullptr);
    EXPECT_NE(copied->graphic.get(), mark);
    EXPECT_EQ(copied->graphic->gameObject(), copy->transform()->Find("Checkmark")->gameObject());
}

TEST_F(ObjectClonerTest, AFieldThatCannotBeReadBackIsRefusedWhenDeclared) {
    // Only a setter is given. The copier needs the getter to learn a field's value, so such a
    // field could never be copied.
    FieldInfo writeOnly;
    writeOnly.name = "level";
    writeOnly.set = [](Component&, const nlohmann::json&, FieldContext&, std::string&) {
        return true;
    };
    EXPECT_THROW(TypeRegistry::Instance().AddFields(typeid(Slider), {writeOnly}), std::logic_error);
    // The registry is shared by the whole process, so a refused field must leave no trace: one
    // left on Slider would turn up in the test that walks through all fields.
    EXPECT_EQ(TypeRegistry::Instance().FindField(*TypeRegistry::Instance().Find<Slider>(), "level"),
              nullptr);
}

}  // namespace
