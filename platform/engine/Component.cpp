/*
 * Forwards a component's questions to its game object and its coroutine requests to the engine.
 * Enabling and disabling call the matching hook through the engine's guard.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace gd {

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}

// Records which of these hooks the behaviour wants called.
void detail::SetCallbackMask(Behaviour* b, bool update, bool lateUpdate, bool parentChanged) {
    b->wantsUpdate_ = update;
    b->wantsParentChanged_ = parentChanged;
    b->wantsLateUpdate_ = lateUpdate;
}

void Behaviour::enabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // The new value is already stored here; only the hook is skipped for a behaviour that is not
    // awake, not active or destroyed.
    if (!awake_ || !gameObject()->activeInHierarchy() || IsDestroyed()) return;
    Engine::Guard(name() + (value ? ".OnEnable" : ".OnDisable"), [&] {
        if (value)
            OnEnable();
        else
            OnDisable();
    });
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // The enabled flag is not checked, so a disabled behaviour on an active object can still start
    // one.
    if (!gameObject()->activeInHierarchy() || IsDestroyed()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive!");
        return {};
    }
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    // A handle without state is ignored.
    if (handle.state_) Engine::Current().StopRoutine(handle.state_);
}

void Behaviour::StopAllCoroutines() {
    Engine::Current().StopRoutines(this);
}

}  // namespace gd
