#pragma once
// A landed blow: after 0.8 s the damage, then Death or the hurt animation and Await. The device
// shakes from 0.83 s after entry, once for a kick, three times for a punch.
#include <array>
#include <string>
#include "battle/FiniteState.h"

#include "platform/engine/Routine.h"
namespace LW {

class Actor;

class HurtState : public FiniteState<Actor> {
  public:
    HurtState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget);
    float HurtTimeCnt = 0;
    bool IsHurt = false;
    const std::array<std::string, 2> hurtAction{"hit_1", "hit_2"};

    void Enter() override;
    void Execute() override;
    // Runs on its own; leaving the state does not stop it.
    static gd::Routine HurtShake(gd::Ref<Actor> opponent);
};

}  // namespace LW
