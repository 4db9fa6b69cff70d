#pragma once
// The defender's guard roll: a guard (sound, guard animation, 2 s, then Await) or the blow lands
// (hit sound, Hurt, hit effect).
#include <array>
#include <string>
#include "battle/FiniteState.h"
namespace LW {

class Actor;

class DefenseState : public FiniteState<Actor> {
  public:
    DefenseState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    const std::array<std::string, 2> defenseAction{"jump", "defense"};
    float DefenceTimeCnt = 0;
    bool IsDefence = false;

    // The chance in percent of guarding at this Dex, in single precision; minus infinity at 0.
    static float GuardChance(float dex);

    void Enter() override;
    void Execute() override;
};

}  // namespace LW
