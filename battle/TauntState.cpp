#include "battle/TauntState.h"

#include "battle/Actor.h"
#include "battle/BattleRandom.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/AnimationState.h"

namespace LW {

TauntState::TauntState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Taunt));
}

void TauntState::Enter() {
    gd::Debug::Log("TauntState");
    Actor* owner = Target();
    const int pick = BattleRandom::Range(0, 3);
    if (auto entry = owner->PlayAnimation(tauntAction[static_cast<size_t>(pick) % 3], false)) {
        gd::Ref<Actor> self(owner);
        entry->Complete += [self](gd::TrackEntry&) {
            // Only from the taunt itself: a fighter struck before its taunt is over (a countdown
            // shorter than the taunt) is in Defense or Hurt by now, and back in Stand it would
            // never take the blow nor strike back, so the exchange would stop there.
            Actor* a = self.get();
            if (a && a->FSM.CheckState(static_cast<int>(FsmState::Taunt))) a->ChangeStandState();
        };
    }
}

}  // namespace LW
