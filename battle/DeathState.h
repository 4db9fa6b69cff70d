/*
 * Declares the state HurtState enters when a blow leaves Hp at 0 or below.
 */
#pragma once
// The loser's fall.
#include "battle/FiniteState.h"

namespace LW {

class Actor;

class DeathState : public FiniteState<Actor> {
  public:
    DeathState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    void Enter() override;
};

}  // namespace LW
