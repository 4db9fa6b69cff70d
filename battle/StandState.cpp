/*
 * Loops the idle animation and polls IsAttack, which moves only a Player on to Await.
 */
#include "battle/StandState.h"

#include "battle/Actor.h"
#include "battle/Player.h"
#include "platform/engine/Debug.h"

namespace LW {

StandState::StandState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Stand));
}

void StandState::Enter() {
    gd::Debug::Log("StandState");
    Target()->PlayAnimation("await", true);
}

void StandState::Execute() {
    Actor* owner = Target();
    if (owner->IsAttack && dynamic_cast<Player*>(owner)) {
        // Consumed before the change, so a later return to Stand waits for a new request.
        owner->IsAttack = false;
        owner->ChangeAwaitState();
    }
}

}  // namespace LW
