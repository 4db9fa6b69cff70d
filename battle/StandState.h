#pragma once
// Idle: loops "await". A player's fighter leaves it for Await when the screen sets Actor::IsAttack;
// a monster waits here until something else moves it.
#include "battle/FiniteState.h"

namespace LW {

class Actor;

class StandState : public FiniteState<Actor> {
  public:
    StandState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    void Enter() override;
    void Execute() override;
};

}  // namespace LW
