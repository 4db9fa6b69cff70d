/*
 * Walks a panel's node tree and builds two views of it: a list in walk order, used to number
 * repeated names, and a map for lookup by key. Waking builds both, and a lookup on an empty list
 * builds them first.
 */
#include "framework/ui/ObjectList.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::ObjectList, gd::Behaviour);

namespace {
void Collect(gd::Transform* t, std::vector<gd::Transform*>& out) {
    out.push_back(t);
    // A parent comes before its children, so the numbering of equal names follows the hierarchy
    // order.
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
}
}  // namespace

void ObjectList::AddIgnore() {
    ignores = {
        "Text",         "Scroll View", "Viewport",   "Scrollbar Horizontal", "Scrollbar Vertical",
        "Sliding Area", "Handle",      "Placeholder"};
}

void ObjectList::FindList() {
    AddIgnore();
    std::vector<gd::Transform*> nodes;
    Collect(transform(), nodes);
    objList.clear();
    objChaCe.clear();
    for (gd::Transform* t : nodes) {
        gd::GameObject* go = t->gameObject();
        const std::string name = go->name();
        // Only the node itself is skipped; its children were collected too and are still indexed.
        if (std::find(ignores.begin(), ignores.end(), name) != ignores.end()) continue;
        const std::string suffix = ExistObj(name);
        const std::string key = name + suffix;
        // The new name sticks to the node, so a later rebuild meets distinct names and yields the
        // same keys.
        if (!suffix.empty()) go->name(key);
        if (!objChaCe.contains(key)) objChaCe.emplace(key, ObjData{key, go, 0});
        objList.push_back(ObjData{key, go, 0});
    }
}

// The count sits on the first entry with the name: three nodes called Icon become Icon, Icon_1 and
// Icon_2.
std::string ObjectList::ExistObj(const std::string& key) {
    for (auto& d : objList)
        if (d.key == key) {
            d.num += 1;
            return "_" + std::to_string(d.num);
        }
    return "";
}

ObjData ObjectList::GetObj(const std::string& key) const {
    auto it = objChaCe.find(key);
    return it == objChaCe.end() ? ObjData{} : it->second;
}

gd::GameObject* ObjectList::Node(const std::string& key) {
    if (objList.empty()) Reset();
    auto it = objChaCe.find(key);
    if (it == objChaCe.end()) {
        gd::Debug::LogError("组件获取失败");
        return nullptr;
    }
    return it->second.obj.get();
}

}  // namespace LW
