/*
 * Plays the finishing move, with a separate part for each side. The player's part is only an
 * animation; the monster's part drives the rest: sounds, damage, effect and the player's return to
 * Stand. Both fighters therefore have to enter this state for the whole move to play.
 */
#include "battle/FinalblowState.h"

#include "battle/Actor.h"
#include "battle/BattleFeedback.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "framework/audio/SoundConfig.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/AnimationState.h"

namespace LW {

FinalblowState::FinalblowState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Finalblow));
}

void FinalblowState::Enter() {
    gd::Debug::Log("FinalblowState");
    Actor* owner = Target();
    if (dynamic_cast<Player*>(owner)) {
        owner->PlayAnimation("attack1", false);
        return;
    }
    auto* monster = dynamic_cast<Monster*>(owner);
    if (!monster) return;
    gd::Ref<Actor> opponent(LockTarget());
    if (auto entry = monster->PlayAnimation("be_attacked", false)) {
        // The player's branch sets up no way out of its own, so the end of the monster's animation
        // releases it.
        entry->Complete += [opponent](gd::TrackEntry&) {
            if (Actor* o = opponent.get()) o->ChangeStandState();
        };
    }
    BattleFeedback::DelayPlay(SoundConfig::hit, 0.15f);
    gd::Ref<Monster> self(monster);
    monster->After(0.35f, [self] {
        Monster* m = self.get();
        if (!m) return;
        // Damage is applied directly, because a change to Hurt would leave this state and add that
        // state's own delay and animation.
        m->Hurt();
        BattleFeedback::DelayPlaySound(SoundConfig::kick, 0.5f);
        Actor::ShowEffect(m->FinalblowParticle, true);
        m->After(3.0f, [self] {
            if (Monster* m2 = self.get()) Actor::ShowEffect(m2->FinalblowParticle, false);
        });
    });
}

}  // namespace LW
