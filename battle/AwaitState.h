#pragma once
// The pause before a fighter's own attack (no animation of its own). For the player's fighter, when
// its next blow could finish the opponent, it shows the duel widget and goes back to Stand instead.
#include "battle/FiniteState.h"

namespace LW {

class Actor;

class AwaitState : public FiniteState<Actor> {
  public:
    AwaitState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    float AwaitTimeCnt = 0;
    // This state's own flag (not Actor::IsAttack): set, the timer no longer runs.
    bool IsAttack = false;

    void Enter() override;
    void Execute() override;
};

}  // namespace LW
