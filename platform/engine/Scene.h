#pragma once
// A scene: a named set of root objects. The engine keeps the open scenes and one persistent
// scene for objects that survive scene switches.
#include <memory>
#include <string>
#include <vector>

namespace gd {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

  private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class Object;
    void AddRoot(std::unique_ptr<GameObject> go, int index = -1);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* go);

    std::string name_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace gd
