#pragma once
// Plays a randomly chosen blow and sends the opponent to Defense.
#include <array>
#include <string>
#include "battle/FiniteState.h"
namespace LW {

class Actor;

class AttackState : public FiniteState<Actor> {
  public:
    AttackState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    const std::array<std::string, 2> attackAction{"kick", "punch"};

    void Enter() override;
};

}  // namespace LW
