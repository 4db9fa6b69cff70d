/*
 * Starts a fighter's blow: it picks kick or punch, plays it once and puts the opponent into
 * Defense. What follows depends on the opponent's hit points when the animation completes.
 */
#include "battle/AttackState.h"

#include "battle/Actor.h"
#include "battle/BattleRandom.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/AnimationState.h"

namespace LW {

AttackState::AttackState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Attack));
}

void AttackState::Enter() {
    gd::Debug::Log("AttackState");
    Actor* owner = Target();
    Actor* opponent = LockTarget();
    // The higher order draws the attacker in front of the opponent.
    owner->SortingOrder(4);
    if (opponent) opponent->SortingOrder(3);
    owner->AttackID(BattleRandom::Range(0, 2));
    // The remainder keeps the index inside the two-name array whatever id is stored.
    if (auto entry =
            owner->PlayAnimation(attackAction[static_cast<size_t>(owner->AttackID()) % 2], false)) {
        // The animation can outlast either fighter, so the handler holds references it can check
        // instead of raw pointers.
        gd::Ref<Actor> self(owner), other(opponent);
        entry->Complete += [self, other](gd::TrackEntry&) {
            Actor* a = self.get();
            if (!a) return;
            Actor* o = other.get();
            if (o && o->Hp() <= 0)
                a->ChangeVictoryState();
            else
                a->PlayAnimation("await", true);
        };
    }
    // Done last, so AttackID already names this blow when the opponent enters Defense.
    if (opponent) opponent->ChangeDefenseState();
}

}  // namespace LW
