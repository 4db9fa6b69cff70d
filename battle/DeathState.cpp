/*
 * Plays the fall once without looping. There is no Execute here, so the fighter stays down until
 * something else changes its state.
 */
#include "battle/DeathState.h"

#include "battle/Actor.h"
#include "platform/engine/Debug.h"

namespace LW {

DeathState::DeathState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Death));
}

void DeathState::Enter() {
    gd::Debug::Log("DeathState");
    Target()->PlayAnimation("fail", false);
}

}  // namespace LW
