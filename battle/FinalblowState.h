#pragma once
// The scripted finishing move after a won duel. The player's fighter plays "attack1"; the monster
// plays "be_attacked", takes the blow 0.35 s in and stays here (the screen ends the battle through
// DeadAction).
#include "battle/FiniteState.h"

namespace LW {

class Actor;

class FinalblowState : public FiniteState<Actor> {
  public:
    FinalblowState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    void Enter() override;
};

}  // namespace LW
