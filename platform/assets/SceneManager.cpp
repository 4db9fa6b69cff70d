/*
 * Loads a scene as a small state machine that posts itself to the main thread until it is done.
 * Step first reads and parses the file, then waits for allowSceneActivation, then creates the
 * scene and builds its objects.
 */
#include "platform/assets/SceneManager.h"

#include "platform/assets/ContentPaths.h"
#include "platform/assets/Prefab.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"

namespace gd {

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    // The posted function holds a share of op, so the load goes on even if the caller drops it.
    MainThread::Post([op] { Step(op); });
    return op;
}

// One step a frame: read and parse, then wait for activation, then build.
void SceneManager::Step(const std::shared_ptr<SceneLoadOperation>& op) {
    if (op->isDone()) return;
    if (!op->parsed_ && !op->failed_) {
        const std::string file = FileOf(op->name_);
        auto text = ContentPaths::ReadText(file);
        if (!text) {
            Debug::LogError("scene \"" + op->name_ + "\" not found (" + file + ")");
            op->failed_ = true;
        } else {
            op->parsed_ = PrefabLoader::Parse(*text, file);
            if (!op->parsed_) op->failed_ = true;
        }
        // Set on failure too: a failed load also waits for activation, then completes with a null
        // scene.
        op->SetProgress(0.9f);
    } else if (op->allowSceneActivation) {
        if (!op->failed_) {
            Scene* scene = Engine::Current().CreateScene(op->name_);
            PrefabLoader::BuildScene(*std::static_pointer_cast<PrefabAsset>(op->parsed_), scene);
            op->scene_ = scene;
        }
        op->Complete();
        return;
    }
    MainThread::Post([op] { Step(op); });
}

}  // namespace gd
