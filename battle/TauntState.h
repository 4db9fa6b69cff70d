/*
 * Declares the state that plays a randomly drawn taunt.
 */
#pragma once
// A random taunt, then Stand.
#include <array>
#include <string>
#include "battle/FiniteState.h"
namespace LW {

class Actor;

class TauntState : public FiniteState<Actor> {
  public:
    TauntState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    // Enter draws an index from 0 to 2, so range and length must change together.
    const std::array<std::string, 3> tauntAction{"start1", "start2", "start3"};

    void Enter() override;
};

}  // namespace LW
