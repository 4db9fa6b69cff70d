/*
 * Hands out instance ids, queues objects for destruction and moves whole trees to the persistent
 * scene.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace gd {

Object::~Object() = default;

int Object::NextId() {
    // Counting up before returning makes the first id 1.
    static int next = 0;
    return ++next;
}

void Object::Destroy(Object* object) {
    if (!object || object->destroyRequested_) return;
    // Marked before queueing, so a repeated Destroy returns above and the object is queued once.
    object->destroyRequested_ = true;
    Engine::Current().QueueDestroy(object);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene* persistent = Engine::Current().persistentScene();
    if (root->scene_ == persistent) return;
    // `owned` keeps the tree alive while it belongs to neither scene.
    auto owned = root->Detach();
    persistent->AddRoot(std::move(owned));
}

}  // namespace gd
