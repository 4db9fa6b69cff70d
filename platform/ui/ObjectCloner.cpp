#include "platform/ui/ObjectCloner.h"

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace gd {
namespace {
ObjectCloner::InstantiateFn& Instantiator() {
    static ObjectCloner::InstantiateFn fn;
    return fn;
}

void CopyGraphic(const Graphic& a, Graphic& b) {
    b.color(a.color());
    b.raycastTarget(a.raycastTarget());
}
void CopySelectable(const Selectable& a, Selectable& b) {
    b.interactable(a.interactable());
    b.targetGraphic = a.targetGraphic;
    b.normalColor = a.normalColor;
    b.pressedColor = a.pressedColor;
    b.disabledColor = a.disabledColor;
}
void FixSelectable(Selectable& b, const CloneMap& m) {
    b.targetGraphic = m.Map(b.targetGraphic);
}

// The toolkit's own types.
const bool registered = [] {
    ObjectCloner::Register<Image>([](const Image& a, Image& b) {
        CopyGraphic(a, b);
        b.sprite(a.sprite());
        b.type = a.type;
        b.fillMethod = a.fillMethod;
        b.fillOrigin = a.fillOrigin;
        b.fillClockwise = a.fillClockwise;
        b.preserveAspect = a.preserveAspect;
        b.fillAmount(a.fillAmount());
    });
    ObjectCloner::Register<Text>([](const Text& a, Text& b) {
        CopyGraphic(a, b);
        b.text(a.text());
        b.font = a.font;
        b.fontSize = a.fontSize;
        b.alignment = a.alignment;
        b.horizontalOverflow = a.horizontalOverflow;
        b.verticalOverflow = a.verticalOverflow;
        b.supportRichText = a.supportRichText;
        b.lineSpacing = a.lineSpacing;
        b.maxVisibleCharacters = a.maxVisibleCharacters;
    });
    ObjectCloner::Register<Button>([](const Button& a, Button& b) { CopySelectable(a, b); },
                                   [](Button& b, const CloneMap& m) { FixSelectable(b, m); });
    ObjectCloner::Register<Toggle>(
        [](const Toggle& a, Toggle& b) {
            CopySelectable(a, b);
            b.graphic = a.graphic;
            b.SetIsOnWithoutNotify(a.isOn());
            if (a.group()) b.group(a.group());
        },
        [](Toggle& b, const CloneMap& m) {
            FixSelectable(b, m);
            b.graphic = m.Map(b.graphic);
            if (ToggleGroup* g = b.group()) b.group(m.Map(Ref<ToggleGroup>(g)).get());
        });
    ObjectCloner::Register<ToggleGroup>(
        [](const ToggleGroup& a, ToggleGroup& b) { b.allowSwitchOff = a.allowSwitchOff; });
    ObjectCloner::Register<Slider>(
        [](const Slider& a, Slider& b) {
            CopySelectable(a, b);
            b.fillRect = a.fillRect;
            b.handleRect = a.handleRect;
            b.direction = a.direction;
            b.wholeNumbers = a.wholeNumbers;
            b.minValue(a.minValue());
            b.maxValue(a.maxValue());
            b.SetValueWithoutNotify(a.value());
        },
        [](Slider& b, const CloneMap& m) {
            FixSelectable(b, m);
            b.fillRect = m.Map(b.fillRect);
            b.handleRect = m.Map(b.handleRect);
            b.SetValueWithoutNotify(b.value());
        });
    ObjectCloner::Register<Canvas>([](const Canvas& a, Canvas& b) {
        b.renderMode = a.renderMode;
        b.worldCamera = a.worldCamera;
        b.overrideSorting(a.overrideSorting());
        b.sortingOrder(a.sortingOrder());
    });
    ObjectCloner::Register<CanvasGroup>([](const CanvasGroup& a, CanvasGroup& b) {
        b.alpha = a.alpha;
        b.blocksRaycasts = a.blocksRaycasts;
        b.interactable = a.interactable;
        b.ignoreParentGroups = a.ignoreParentGroups;
    });
    ObjectCloner::Register<CanvasScaler>([](const CanvasScaler& a, CanvasScaler& b) {
        b.referenceResolution = a.referenceResolution;
        b.screenMatchMode = a.screenMatchMode;
        b.matchWidthOrHeight = a.matchWidthOrHeight;
    });
    ObjectCloner::Register<RectMask2D>([](const RectMask2D&, RectMask2D&) {});
    ObjectCloner::Register<ScrollSnap>(
        [](const ScrollSnap& a, ScrollSnap& b) {
            b.content = a.content;
            b.snapDuration = a.snapDuration;
            b.swipeThreshold = a.swipeThreshold;
            b.spacing = a.spacing;
            b.startingPanel = a.startingPanel;
            b.arrangePages = a.arrangePages;
        },
        [](ScrollSnap& b, const CloneMap& m) { b.content = m.Map(b.content); });
    return true;
}();

struct Pending {
    Component* copy;
    ObjectCloner::FixFn fix;
};

void CopyPlacement(const Transform& from, GameObject* to) {
    if (auto* r = dynamic_cast<const RectTransform*>(&from)) {
        auto* rt = to->AddComponent<RectTransform>();
        rt->anchorMin(r->anchorMin());
        rt->anchorMax(r->anchorMax());
        rt->pivot(r->pivot());
        rt->sizeDelta(r->sizeDelta());
        rt->anchoredPosition3D(r->anchoredPosition3D());
    } else {
        to->transform()->localPosition(from.localPosition());
    }
    to->transform()->localEulerAngles(from.localEulerAngles());
    to->transform()->localScale(from.localScale());
}
}  // namespace

std::map<std::type_index, ObjectCloner::Entry>& ObjectCloner::Entries() {
    static std::map<std::type_index, Entry> entries;
    return entries;
}

void ObjectCloner::SetInstantiator(InstantiateFn fn) {
    Instantiator() = std::move(fn);
}

GameObject* ObjectCloner::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    if (auto& fn = Instantiator()) return fn(original, parent);
    return CopyTree(original, parent);
}

GameObject* ObjectCloner::CopyTree(const GameObject* original, Transform* parent) {
    (void)registered;
    CloneMap map;
    std::vector<Pending> pending;
    std::vector<std::pair<const Behaviour*, Behaviour*>> enables;

    // Built inactive so that no Awake runs before every field and reference is in place.
    std::function<GameObject*(const GameObject*, Transform*, bool)> copy =
        [&](const GameObject* src, Transform* under, bool root) {
            GameObject* go = GameObject::Create(src->name(), under);
            if (root) go->SetActive(false);
            go->tag(src->tag());
            CopyPlacement(*src->transform(), go);
            map.Add(src, go);
            map.Add(src->transform(), go->transform());
            for (auto& c : src->components()) {
                if (dynamic_cast<const Transform*>(c.get())) continue;
                const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*c)));
                Component* made =
                    info && info->createComponent ? go->Attach(info->createComponent()) : nullptr;
                if (!made) {
                    Debug::LogError("cannot copy a component of an unregistered type on " +
                                    src->name());
                    continue;
                }
                map.Add(c.get(), made);
                auto it = Entries().find(std::type_index(typeid(*c)));
                if (it != Entries().end()) {
                    it->second.copy(*c, *made);
                    if (it->second.fix) pending.push_back({made, it->second.fix});
                } else {
                    static std::set<std::string> warned;
                    if (warned.insert(info->name).second)
                        Debug::LogWarning(
                            "copying " + info->name +
                            " with its default values: the type has no copy function");
                }
                if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
                    enables.emplace_back(b, dynamic_cast<Behaviour*>(made));
            }
            for (int i = 0; i < src->transform()->childCount(); ++i) {
                const GameObject* child = src->transform()->GetChild(i)->gameObject();
                GameObject* made = copy(child, go->transform(), false);
                if (!child->activeSelf()) made->SetActive(false);
            }
            return go;
        };
    GameObject* root = copy(original, parent, true);
    for (auto& p : pending) p.fix(*p.copy, map);
    for (auto& [from, to] : enables)
        if (to) to->enabled(from->enabled());
    root->SetActive(original->activeSelf());
    return root;
}

}  // namespace gd
