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
            if (Actor* a = self.get()) a->ChangeStandState();
        };
    }
}

}  // namespace LW
