/*
 * Creates the persistent bootstrap object, whose Awake sets up the components and whose frame
 * callbacks then drive them.
 */
#include "framework/core/InIt.h"

#include "data/DataComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/LifeCycleComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::InIt, gd::Behaviour);

void InIt::Main() {
    auto* go = gd::GameObject::Create("[Lanternworks]");
    go->AddComponent<InIt>();
    gd::Object::DontDestroyOnLoad(go);
}

void InIt::Awake() {
    GameEntity::InIt(this);
}
void InIt::Update() {
    LifeCycleComponent::Update();
}
void InIt::LateUpdate() {
    LifeCycleComponent::LateUpdate();
}

void InIt::OnApplicationQuit() {
    // Data() is null before start-up has created the data component and after GameEntity::Reset,
    // and then nothing is saved.
    if (GameEntity::Data()) GameEntity::Data()->Save_Json();
}

}  // namespace LW
