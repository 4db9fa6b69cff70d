#pragma once
// Prefabs and scene files: JSON trees of objects. One object:
//   { "name": "home_btn", "tag": "Player", "active": false,
//     "rect": { "anchorMin": [0.5, 0.1], "anchorMax": [0.5, 0.1], "pivot": [0.5, 0.5],
//               "offsetMin": [0, 0], "offsetMax": [0, 0], "size": [280, 96], "position": [0, 0] },
//     "position": [x, y, z], "rotation": degrees, "scale": [x, y(, z)],
//     "components": [ { "type": "Image", "enabled": true, "sprite":
//     "Bundle/UI/common/button_home.png" } ], "children": [ ... ] }
// "rect" gives the object a RectTransform. Component fields are those their types declare
// (GD_REGISTER_FIELDS). A reference {"ref": "Bar"} names an object by path from the object that
// holds the component, then from the file's root; "/Panel/Bar" from the root only; "" the holder.
// A scene file is { "name": "Game", "objects": [ ...objects... ] }.
// Errors name the file, the object path and the field; loading goes on with what is valid.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace gd {

class GameObject;
class Scene;
class Transform;

struct PrefabAsset {
    std::string address;  // for messages
    std::shared_ptr<const nlohmann::json> tree;
};

class PrefabLoader {
  public:
    // Parses a prefab file's text; null (and an error) when it is not a JSON object.
    static std::shared_ptr<PrefabAsset> Parse(const std::string& text, const std::string& address,
                                              std::vector<std::string>* errors = nullptr);

    // Builds the object tree under `parent` (null: a root of the active scene). Every object
    // exists and every field is set before the first Awake runs, as when instantiating in a
    // component engine. Problems are logged, and also appended to `errors` when given.
    static GameObject* Instantiate(const PrefabAsset& prefab, Transform* parent,
                                   std::vector<std::string>* errors = nullptr);

    // A fresh copy of an object built from a file (a template inside a prefab), with the values
    // the file gave it, under `parent`. Null (and an error) for an object not built from a file.
    static GameObject* InstantiateCopy(const GameObject* original, Transform* parent);
    static bool BuiltFromFile(const GameObject* object);

    // Builds a scene file's root objects into `scene`.
    static void BuildScene(const PrefabAsset& sceneFile, Scene* scene,
                           std::vector<std::string>* errors = nullptr);
};

}  // namespace gd
