/*
 * Copies an object tree, either through the function held in one shared slot or through the
 * built-in CopyTree. CopyTree works in passes: it builds the hierarchy under an inactive root
 * while recording which copy stands for which original, then fills in fields, then enabled flags,
 * and restores the root's active flag last. The passes can't be merged, because a field may refer
 * to an object that comes later in the tree.
 */
#include "platform/ui/ObjectCloner.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace gd {
namespace {
// A function-local static is built on first use, so a static initialiser in another source file
// can call SetInstantiator whatever the initialisation order is.
ObjectCloner::InstantiateFn& Instantiator() {
    static ObjectCloner::InstantiateFn fn;
    return fn;
}

void CopyPlacement(const Transform& from, GameObject* to) {
    if (auto* r = dynamic_cast<const RectTransform*>(&from)) {
        auto* rt = to->AddComponent<RectTransform>();
        rt->anchorMin(r->anchorMin());
        rt->anchorMax(r->anchorMax());
        rt->pivot(r->pivot());
        rt->sizeDelta(r->sizeDelta());
        // The anchored values are copied and not the local position, so the copy is laid out
        // against its new parent, whose rectangle may have another size.
        rt->anchoredPosition3D(r->anchoredPosition3D());
    } else {
        to->transform()->localPosition(from.localPosition());
    }
    to->transform()->localEulerAngles(from.localEulerAngles());
    to->transform()->localScale(from.localScale());
}
}  // namespace

void ObjectCloner::SetInstantiator(InstantiateFn fn) {
    Instantiator() = std::move(fn);
}

GameObject* ObjectCloner::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    // An installed function that wants the built-in copy must call CopyTree; calling Instantiate
    // would lead straight back to it.
    if (auto& fn = Instantiator()) return fn(original, parent);
    return CopyTree(original, parent);
}

GameObject* ObjectCloner::CopyTree(const GameObject* original, Transform* parent) {
    auto& registry = TypeRegistry::Instance();
    std::map<const Object*, Object*> copies;
    struct Made {
        const Component* from;
        Component* to;
        const TypeInfo* type;
    };
    std::vector<Made> made;

    // Built inactive so that no Awake runs before every field and reference is in place.
    std::function<GameObject*(const GameObject*, Transform*, bool)> copy =
        [&](const GameObject* src, Transform* under, bool root) {
            GameObject* go = GameObject::Create(src->name(), under);
            // This has to happen before any component is attached. Children need no such switch,
            // since they are created below the inactive root.
            if (root) go->SetActive(false);
            go->tag(src->tag());
            CopyPlacement(*src->transform(), go);
            copies[src] = go;
            // Recorded after CopyPlacement, which may add a RectTransform, so the entry holds the
            // transform the copy ends up with.
            copies[src->transform()] = go->transform();
            for (auto& c : src->components()) {
                if (dynamic_cast<const Transform*>(c.get())) continue;
                const Component& from = *c;
                const TypeInfo* info = registry.Find(std::type_index(typeid(from)));
                Component* to =
                    info && info->createComponent ? go->Attach(info->createComponent()) : nullptr;
                // The rest of the tree is still copied. The skipped component gets no entry in
                // `copies`, so references to it keep pointing at the original.
                if (!to) {
                    Debug::LogError("cannot copy a component of an unregistered type on " +
                                    src->name());
                    continue;
                }
                copies[c.get()] = to;
                made.push_back({c.get(), to, info});
            }
            for (int i = 0; i < src->transform()->childCount(); ++i) {
                const GameObject* child = src->transform()->GetChild(i)->gameObject();
                GameObject* madeChild = copy(child, go->transform(), false);
                if (!child->activeSelf()) madeChild->SetActive(false);
            }
            return go;
        };
    GameObject* root = copy(original, parent, true);

    // Every copy exists now, so references into the tree point at copies; each component's
    // fields are set in their declared order, as a file sets them.
    for (const Made& m : made) {
        for (const FieldInfo* field : registry.AllFields(*m.type)) {
            FieldValue value = field->get(*m.from);
            if (field->reference)
                if (auto it = copies.find(value.target); it != copies.end())
                    value.target = it->second;
            field->put(*m.to, value);
        }
    }
    // Done while the root is still inactive, so a disabled component is already disabled when the
    // tree wakes.
    for (const Made& m : made)
        if (auto* from = dynamic_cast<const Behaviour*>(m.from))
            if (auto* to = dynamic_cast<Behaviour*>(m.to)) to->enabled(from->enabled());
    root->SetActive(original->activeSelf());
    return root;
}

}  // namespace gd
