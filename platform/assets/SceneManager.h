#pragma once
// Scene loading from scene files ("Game" -> content/scenes/Game.scene), added to the open
// scenes. A load becomes ready in a later frame (progress 0.9) and activates, building the
// scene's objects, once allowSceneActivation is true; then it is done (progress 1).
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"

namespace gd {

class Scene;

class SceneLoadOperation : public AsyncOperation {
  public:
    bool allowSceneActivation = true;
    // The new scene once activated; null before, and when the file could not be read.
    Scene* scene() const { return scene_; }

  private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<void> parsed_;
    bool failed_ = false;
    Scene* scene_ = nullptr;
};

class SceneManager {
  public:
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // The content path of a scene's file.
    static std::string FileOf(const std::string& name) { return "scenes/" + name + ".scene"; }

  private:
    static void Step(const std::shared_ptr<SceneLoadOperation>& op);
};

}  // namespace gd
