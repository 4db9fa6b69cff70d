/*
 * Starts the framework in a fixed order and keeps a plain pointer to each core component.
 * GameComponent owns the objects, so these pointers are valid only while the components stay
 * registered there.
 */
#include "framework/core/GameEntity.h"

#include "data/DataComponent.h"
#include "equipment/CosPlayComponent.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/core/GameComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/haptics/VibrationComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/ui/UIComponent.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "services/GoogleMobileorFirebaseComponent.h"

namespace LW {

void GameEntity::InIt(gd::Behaviour* host) {
    gd::Application::targetFrameRate(30);
    gd::Input::multiTouchEnabled(false);
    // The host is set before any component exists, so an InIt below can already start routines.
    CoroutineHelper::SetInstance(host);
    event_ = GameComponent::AddComponent<EventComponent>();
    ui_ = GameComponent::AddComponent<UIComponent>();
    data_ = GameComponent::AddComponent<DataComponent>();
    scene_ = GameComponent::AddComponent<SceneComponent>();
    audio_ = GameComponent::AddComponent<AudioComponent>();
    vibration_ = GameComponent::AddComponent<VibrationComponent>();
    cosPlay_ = GameComponent::AddComponent<CosPlayComponent>();
    google_ = GameComponent::AddComponent<GoogleMobileorFirebaseComponent>();
}

IAnalytics* GameEntity::Analytics() {
    return google_;
}

// Clears the pointers only; the components themselves are freed by GameComponent::Clear. Without
// that, a second InIt would get the registered components back and their own InIt would not run
// again.
void GameEntity::Reset() {
    event_ = nullptr;
    ui_ = nullptr;
    data_ = nullptr;
    scene_ = nullptr;
    audio_ = nullptr;
    vibration_ = nullptr;
    cosPlay_ = nullptr;
    google_ = nullptr;
}

}  // namespace LW
