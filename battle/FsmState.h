#pragma once
// The keys of a fighter's nine states.
namespace LW {

enum class FsmState : int {
    Attack = 0,
    Defense = 1,
    Hurt = 2,
    Stand = 3,
    Await = 4,
    Victory = 5,
    Death = 6,
    Taunt = 7,
    Finalblow = 8,
};

}  // namespace LW
