/*
 * Carries a landed blow through in two independent strands. Execute counts to 0.8 s, applies the
 * damage and picks Death or the hurt animation, whose end leads to Await. HurtShake, started by
 * Enter, runs beside it as a routine and pulses the device whatever state the fighter is in by
 * then.
 */
#include "battle/HurtState.h"

#include "battle/Actor.h"
#include "battle/BattleFeedback.h"
#include "framework/core/CoroutineHelper.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/skeleton/AnimationState.h"

namespace LW {

HurtState::HurtState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Hurt));
}

void HurtState::Enter() {
    gd::Debug::Log("HurtState");
    HurtTimeCnt = 0;
    IsHurt = true;
    gd::Ref<Actor> opponent(LockTarget());
    // The shake belongs to the game, not to this fighter: it runs on the global routine host.
    // A battle run without the framework (a headless balance run) hosts it on the fighter.
    gd::Behaviour* host = CoroutineHelper::instance.get();
    if (host && !host->IsDestroyed())
        CoroutineHelper::StartCoroutine(HurtShake(opponent));
    else
        Target()->StartCoroutine(HurtShake(opponent));
}

void HurtState::Execute() {
    if (!IsHurt) return;
    HurtTimeCnt += gd::Time::deltaTime();
    if (HurtTimeCnt < 0.8f) return;
    // Cleared before the damage, so one entry costs one blow although Execute keeps being called
    // during the hurt animation.
    IsHurt = false;
    Actor* owner = Target();
    owner->Hurt();
    // Tested after Hurt() has changed the hit points; a fatal blow skips the hurt animation.
    if (owner->Hp() <= 0) {
        owner->ChangeDeathState();
        return;
    }
    Actor* opponent = LockTarget();
    const int b = opponent ? opponent->AttackID() : 0;
    if (auto entry = owner->PlayAnimation(hurtAction[b == 0 ? 0 : 1], false)) {
        gd::Ref<Actor> self(owner);
        entry->Complete += [self](gd::TrackEntry&) {
            if (Actor* a = self.get()) a->ChangeAwaitState();
        };
    }
}

gd::Routine HurtState::HurtShake(gd::Ref<Actor> opponent) {
    co_await gd::WaitForSeconds{0.83f};
    Actor* o = opponent.get();
    if (!o) co_return;
    // The attack is read after the wait, not at entry, so it is the opponent's AttackID at that
    // time that sets the number of pulses.
    if (o->AttackID() == 0) {
        BattleFeedback::Pulse();
        co_return;
    }
    // The pulses fall at about 0.83, 0.955 and 1.08 s after entry.
    for (int i = 0; i < 3; ++i) {
        BattleFeedback::Pulse();
        co_await gd::WaitForSeconds{0.125f};
    }
}

}  // namespace LW
