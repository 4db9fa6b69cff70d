/*
 * Declares a state for an Actor's state machine that overrides only the entry step.
 */
#pragma once
// The winner's loop.
#include "battle/FiniteState.h"

namespace LW {

class Actor;

class VictoryState : public FiniteState<Actor> {
  public:
    VictoryState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    void Enter() override;
};

}  // namespace LW
