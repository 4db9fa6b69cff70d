/*
 * Turns parsed JSON trees into live objects, and remembers which tree node each object came from
 * so that it can be built again as a copy. Instantiate, InstantiateCopy and BuildScene all go
 * through BuildRoot, which creates an inactive root, lets BuildObject and CreateChild recurse
 * through the spec, runs the deferred work, and only then attaches and activates the root. A
 * Session carries the file, root, deferred work and errors of one such build, and field setters
 * reach it through a ComponentContext. Bad input is reported through Session::Error and skipped,
 * so a partly wrong spec still yields an object.
 */
#include "platform/assets/Prefab.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/serial/JsonParse.h"

namespace gd {
namespace {

using nlohmann::json;

// An empty path means the starting object itself. Null comes back for a null start as well as for
// a path that leads nowhere, so FindObject can chain lookups.
GameObject* FindPath(GameObject* from, std::string_view path) {
    if (!from) return nullptr;
    if (path.empty()) return from;
    Transform* t = from->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Where each built object came from, so that it can serve as a template for copies.
struct Origin {
    // Compared with the object being asked about, so an entry left under the same instance ID by
    // another object is not taken for it.
    Ref<GameObject> object;
    // Shared with the asset and the other objects of the build, so the tree outlives the
    // PrefabAsset for as long as an entry needs it.
    std::shared_ptr<const json> tree;
    // The node inside tree, for example /children/0 for the first child of a prefab root, or
    // /objects/1/children/0 in a scene file.
    json::json_pointer at;
    std::string file;
};
std::unordered_map<int, Origin>& Origins() {
    static std::unordered_map<int, Origin> origins;
    return origins;
}
void Remember(GameObject* go, const std::shared_ptr<const json>& tree, const json::json_pointer& at,
              const std::string& file) {
    auto& o = Origins();
    // Past 4096 entries, each call first drops those whose object is gone. Entries of live objects
    // stay, so the map can remain above that size.
    if (o.size() > 4096) std::erase_if(o, [](const auto& kv) { return !kv.second.object; });
    o[go->GetInstanceID()] = Origin{Ref<GameObject>(go), tree, at, file};
}

// One file being built: its root, the work deferred until every object exists, and the errors.
struct Session {
    std::shared_ptr<const json> tree;
    std::string file;
    Ref<GameObject> root;
    std::vector<std::function<void()>> deferred;
    std::vector<std::string>* errors = nullptr;
    bool failed = false;

    // Logs the line and, when the caller gave a list, appends it there too. It neither throws nor
    // stops the build; the calling code decides what to skip.
    void Error(const std::string& objectPath, const std::string& what) {
        failed = true;
        std::string line = file + ": " + objectPath + ": " + what;
        Debug::LogError(line);
        if (errors) errors->push_back(line);
    }
};

// The context a component's fields are read in.
class ComponentContext : public FieldContext {
  public:
    ComponentContext(Session& s, GameObject* holder, std::string objectPath, std::string field)
        : s_(s), holder_(holder), objectPath_(std::move(objectPath)), field_(std::move(field)) {}
    // With "/Panel/Bar" the slash is cut and "Panel/Bar" is searched from the root; a lone "/"
    // leaves an empty path and so gives the root. Other paths try the holder first, so a match
    // below it hides one with the same path below the root.
    GameObject* FindObject(std::string_view path) override {
        if (!path.empty() && path.front() == '/') return FindPath(s_.root.get(), path.substr(1));
        if (GameObject* g = FindPath(holder_.get(), path)) return g;
        return FindPath(s_.root.get(), path);
    }
    void Defer(std::function<void()> fn) override { s_.deferred.push_back(std::move(fn)); }
    void Fail(const std::string& message) override {
        s_.Error(objectPath_, "field \"" + field_ + "\": " + message);
    }

  private:
    // A plain reference: the Session has to outlive each context, which holds because the callers
    // of BuildRoot own it and the contexts die inside BuildRoot.
    Session& s_;
    Ref<GameObject> holder_;
    std::string objectPath_;
    std::string field_;
};

// Keeps contexts alive until the deferred work has run.
struct Contexts {
    std::vector<std::unique_ptr<ComponentContext>> list;
};

// Sets each key of spec as a declared field of c. Keys in skip belong to the caller and are passed
// over; an undeclared key or a refused value is reported, and the remaining keys are still tried.
void SetFields(Session& s, Contexts& ctxs, Component& c, const TypeInfo& type, const json& spec,
               const std::string& path, std::initializer_list<const char*> skip) {
    auto& reg = TypeRegistry::Instance();
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        bool skipped = false;
        for (const char* k : skip)
            if (it.key() == k) skipped = true;
        if (skipped) continue;
        std::string key = it.key();
        const FieldInfo* f = reg.FindField(type, key);
        if (!f) {
            s.Error(path, type.name + " has no field \"" + key + "\"");
            continue;
        }
        ctxs.list.push_back(std::make_unique<ComponentContext>(s, c.gameObject(), path, key));
        std::string err;
        if (!f->set(c, it.value(), *ctxs.list.back(), err))
            s.Error(path, "field \"" + key + "\": " + err);
    }
}

void BuildObject(Session& s, Contexts& ctxs, const json& spec, GameObject* go,
                 const std::string& path, const json::json_pointer& at);

// index counts from 0 and serves the error text. The path built here, as "Panel" and "Bar" give
// "Panel/Bar", is for messages, not lookups. The active flag is left to the caller.
GameObject* CreateChild(Session& s, Contexts& ctxs, const json& spec, Transform* parent,
                        const std::string& parentPath, size_t index, const json::json_pointer& at) {
    if (!spec.is_object()) {
        s.Error(parentPath, "child " + std::to_string(index) + " is not an object");
        return nullptr;
    }
    std::string name = spec.contains("name") && spec["name"].is_string()
                           ? spec["name"].get<std::string>()
                           : "GameObject";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* go = GameObject::Create(name, parent);
    BuildObject(s, ctxs, spec, go, path, at);
    return go;
}

void BuildObject(Session& s, Contexts& ctxs, const json& spec, GameObject* go,
                 const std::string& path, const json::json_pointer& at) {
    auto& reg = TypeRegistry::Instance();
    if (s.tree) Remember(go, s.tree, at, s.file);
    static const char* kKeys[] = {"name",     "tag",   "active",     "rect",    "position",
                                  "rotation", "scale", "components", "children"};
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys)
            if (it.key() == k) known = true;
        if (!known) s.Error(path, "unknown key \"" + it.key() + "\"");
    }
    if (spec.contains("tag")) {
        if (spec["tag"].is_string())
            go->tag(spec["tag"].get<std::string>());
        else
            s.Error(path, "\"tag\" is not a string");
    }
    // Only the type is checked here. The value is applied by whoever created the object: the
    // children loop below, or BuildRoot for a root.
    if (spec.contains("active") && !spec["active"].is_boolean())
        s.Error(path, "\"active\" is not true or false");

    if (spec.contains("rect")) {
        const TypeInfo* rt = reg.Find("RectTransform");
        if (!rt || !rt->createComponent) {
            s.Error(path, "\"rect\" needs the RectTransform type, which is not registered");
        } else if (!spec["rect"].is_object()) {
            s.Error(path, "\"rect\" is not an object");
        } else {
            Component* c = go->AddComponent(*rt);
            // Layout values in the order that keeps each meaningful: anchors and pivot first.
            json rect = spec["rect"];
            json ordered = json::object();
            for (const char* k : {"anchorMin", "anchorMax", "pivot"})
                if (rect.contains(k)) ordered[k] = rect[k];
            for (auto it = rect.begin(); it != rect.end(); ++it) {
                std::string key = it.key();
                if (key == "size") key = "sizeDelta";
                if (key == "position") key = "anchoredPosition";
                // The first spelling seen wins. Keys come sorted, so "size" beats "sizeDelta" when
                // both are given, while "anchoredPosition" beats "position".
                if (!ordered.contains(key)) ordered[key] = it.value();
            }
            // json objects are sorted by key; apply anchors/pivot, then sizes and positions.
            for (const char* group : {"anchorMin", "anchorMax", "pivot", "sizeDelta", "offsetMin",
                                      "offsetMax", "anchoredPosition"}) {
                if (!ordered.contains(group)) continue;
                // One field per call fixes the order. Passed together, the sorted keys would put
                // "anchoredPosition" ahead of "pivot" and "sizeDelta".
                json one = json::object();
                one[group] = ordered[group];
                SetFields(s, ctxs, *c, *rt, one, path, {});
                ordered.erase(group);
            }
            SetFields(s, ctxs, *c, *rt, ordered, path, {});
        }
    }
    // Reads spec[key] into out, which needs room for max floats. Items left out keep the caller's
    // preset: position [4, 5] gives (4, 5, 0) and scale [2, 2] gives (2, 2, 1). On false, out may
    // be partly filled, so callers use it only on true.
    auto floats = [&](const char* key, float* out, size_t min, size_t max) {
        const json& v = spec[key];
        if (!v.is_array() || v.size() < min || v.size() > max) {
            s.Error(path, std::string("\"") + key + "\" is not a list of " + std::to_string(min) +
                              " to " + std::to_string(max) + " numbers");
            return false;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                s.Error(path, std::string("\"") + key + "\" item " + std::to_string(i) +
                                  " is not a number");
                return false;
            }
            out[i] = v[i].get<float>();
        }
        return true;
    };
    if (spec.contains("position")) {
        float p[3] = {0, 0, 0};
        if (floats("position", p, 2, 3)) go->transform()->localPosition({p[0], p[1], p[2]});
    }
    if (spec.contains("scale")) {
        float p[3] = {1, 1, 1};
        if (floats("scale", p, 2, 3)) go->transform()->localScale({p[0], p[1], p[2]});
    }
    if (spec.contains("rotation")) {
        if (spec["rotation"].is_number())
            go->transform()->localEulerAngles({0, 0, spec["rotation"].get<float>()});
        else
            s.Error(path, "\"rotation\" is not a number of degrees");
    }

    if (spec.contains("components")) {
        const json& comps = spec["components"];
        if (!comps.is_array()) {
            s.Error(path, "\"components\" is not a list");
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                const json& c = comps[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    s.Error(path, "component " + std::to_string(i) + " has no \"type\"");
                    continue;
                }
                const std::string typeName = c["type"].get<std::string>();
                const TypeInfo* type = reg.Find(typeName);
                if (!type || !type->createComponent) {
                    s.Error(path, "unknown component type \"" + typeName + "\"");
                    continue;
                }
                Component* comp = go->AddComponent(*type);
                if (c.contains("enabled")) {
                    auto* b = dynamic_cast<Behaviour*>(comp);
                    if (!c["enabled"].is_boolean() || !b)
                        s.Error(path,
                                typeName + ": \"enabled\" must be true or false on a behaviour");
                    else
                        b->enabled(c["enabled"].get<bool>());
                }
                SetFields(s, ctxs, *comp, *type, c, path, {"type", "enabled"});
            }
        }
    }

    if (spec.contains("children")) {
        const json& kids = spec["children"];
        if (!kids.is_array()) {
            s.Error(path, "\"children\" is not a list");
        } else {
            for (size_t i = 0; i < kids.size(); ++i) {
                GameObject* child =
                    CreateChild(s, ctxs, kids[i], go->transform(), path, i, at / "children" / i);
                // Applied after the child's own subtree is built. The root is still inactive at
                // this point, so an active child does not wake early.
                if (child && kids[i].contains("active") && kids[i]["active"].is_boolean())
                    child->SetActive(kids[i]["active"].get<bool>());
            }
        }
    }
}

// Builds one root object (inactive while it is built, so that Awake sees set fields), then
// places it and gives it its own active flag.
GameObject* BuildRoot(Session& s, const json& spec, Transform* parent, Scene* scene,
                      const json::json_pointer& at) {
    Contexts ctxs;
    std::string name = spec.contains("name") && spec["name"].is_string()
                           ? spec["name"].get<std::string>()
                           : "GameObject";
    Engine& engine = Engine::Current();
    Scene* previous = engine.activeScene();
    if (scene) engine.SetActiveScene(scene);  // new roots go to the active scene
    GameObject* go = GameObject::Create(name);
    if (scene) engine.SetActiveScene(previous);
    go->SetActive(false);
    s.root = go;
    BuildObject(s, ctxs, spec, go, name, at);
    // Runs before the object is attached or activated, so references are filled in when Awake
    // runs. ctxs is a local of this function and so is still alive here.
    for (size_t i = 0; i < s.deferred.size(); ++i) s.deferred[i]();
    s.deferred.clear();
    if (parent) go->transform()->SetParent(parent, false);
    const bool active =
        !spec.contains("active") || !spec["active"].is_boolean() || spec["active"].get<bool>();
    go->SetActive(active);
    return go;
}

}  // namespace

std::shared_ptr<PrefabAsset> PrefabLoader::Parse(const std::string& text,
                                                 const std::string& address,
                                                 std::vector<std::string>* errors) {
    json tree;
    JsonParseError why;
    const bool parsed = ParseJson(text, tree, why);
    if (!parsed || !tree.is_object()) {
        // A cut or foreign file is simply not a prefab; a refused number or nesting is named.
        std::string line =
            address + ": " +
            (parsed || why.kind == JsonParseError::Kind::Syntax ? "not a JSON object" : why.Text());
        Debug::LogError(line);
        if (errors) errors->push_back(line);
        return nullptr;
    }
    return std::make_shared<PrefabAsset>(
        PrefabAsset{address, std::make_shared<const json>(std::move(tree))});
}

GameObject* PrefabLoader::Instantiate(const PrefabAsset& prefab, Transform* parent,
                                      std::vector<std::string>* errors) {
    Session s;
    s.tree = prefab.tree;
    s.file = prefab.address;
    s.errors = errors;
    return BuildRoot(s, *prefab.tree, parent, nullptr, json::json_pointer());
}

bool PrefabLoader::BuiltFromFile(const GameObject* object) {
    if (!object) return false;
    auto it = Origins().find(object->GetInstanceID());
    return it != Origins().end() && it->second.object.get() == object;
}

// Builds again from the file's node, so changes made to original since then are not carried over,
// and the active flag is the file's. The copied node is the root of its own build: "/" paths
// search from it, not from the prefab's top object. Problems are only logged, as there is no error
// list.
GameObject* PrefabLoader::InstantiateCopy(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    auto it = Origins().find(original->GetInstanceID());
    if (it == Origins().end() || it->second.object.get() != original) {
        Debug::LogError("cannot copy " + original->name() + ": it was not built from a file");
        return nullptr;
    }
    // Copied, not referenced: BuildRoot calls Remember, which can rehash or prune the map and make
    // the iterator invalid. The copy also keeps the tree alive while it is read.
    Origin origin = it->second;
    Session s;
    s.tree = origin.tree;
    s.file = origin.file;
    return BuildRoot(s, origin.tree->at(origin.at), parent, nullptr, origin.at);
}

void PrefabLoader::BuildScene(const PrefabAsset& sceneFile, Scene* scene,
                              std::vector<std::string>* errors) {
    const json& tree = *sceneFile.tree;
    Session s;
    s.file = sceneFile.address;
    s.errors = errors;
    if (!tree.contains("objects") || !tree["objects"].is_array()) {
        s.Error("", "a scene file needs an \"objects\" list");
        return;
    }
    for (size_t i = 0; i < tree["objects"].size(); ++i) {
        const json& obj = tree["objects"][i];
        if (!obj.is_object()) {
            s.Error("", "an entry of \"objects\" is not an object");
            continue;
        }
        // Each entry gets its own Session, so "/" paths and the root fallback stay inside that one
        // object. A root is finished, with its deferred work run and its active flag set, before
        // the next is begun.
        Session one;
        one.tree = sceneFile.tree;
        one.file = sceneFile.address;
        one.errors = errors;
        BuildRoot(one, obj, nullptr, scene, json::json_pointer("/objects") / i);
    }
}

}  // namespace gd

#include <fstream>
#include <sstream>

#include "platform/assets/Resources.h"

namespace gd {
namespace {
// Templates in the built-in store too ("UICamera" -> resources/UICamera.prefab).
const bool registered = [] {
    // Runs during static initialization. The loader returns the asset as a void pointer, which
    // Resources::Load casts back to PrefabAsset; no error list is passed, so problems go to the
    // log.
    Resources::RegisterKind<PrefabAsset>(
        {".prefab"}, [](const std::string& file, std::string_view path) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            return std::static_pointer_cast<void>(
                PrefabLoader::Parse(ss.str(), "resources/" + std::string(path) + ".prefab"));
        });
    return true;
}();
}  // namespace
}  // namespace gd
