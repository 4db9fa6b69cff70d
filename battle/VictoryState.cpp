/*
 * Loops the winner's animation; with no Execute of its own, the state lasts until something
 * outside changes it.
 */
#include "battle/VictoryState.h"

#include "battle/Actor.h"
#include "platform/engine/Debug.h"

namespace LW {

VictoryState::VictoryState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Victory));
}

void VictoryState::Enter() {
    gd::Debug::Log("VictoryState!");
    Target()->PlayAnimation("win", true);
}

}  // namespace LW
