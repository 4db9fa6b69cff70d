/*
 * Settles a blow at the moment the defender enters this state: one roll against GuardChance
 * decides between guarding and being hurt. A guard keeps the fighter here while Execute counts 2
 * s, then sends it to Await. A failed roll moves the machine on to Hurt from inside Enter. The
 * effects run on the fighter's own delayed calls and reach it through handles, since it may be
 * gone when they fire.
 */
#include "battle/DefenseState.h"

#include "battle/Actor.h"
#include "battle/BattleFeedback.h"
#include "battle/BattleRandom.h"
#include "framework/audio/SoundConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace LW {

DefenseState::DefenseState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Defense));
}

float DefenseState::GuardChance(float dex) {
    // Dex 85 gives 7.5 and Dex 100 gives 15 / 200 * 100 + 7.5 = 15 percent. Growth flattens
    // towards 57.5, while Dex 50 gives -27.5, which no roll can meet.
    return (dex - 85.0f) / (2.0f * dex) * 100.0f + 7.5f;
}

void DefenseState::Enter() {
    gd::Debug::Log("DefenseState");
    Actor* owner = Target();
    Actor* opponent = LockTarget();
    const float r = BattleRandom::Range(0.0f, 100.0f);
    // 0 is a kick; a missing opponent is treated as one too.
    const int b = opponent ? opponent->AttackID() : 0;
    const float p = GuardChance(owner->Dex());
    gd::Ref<Actor> self(owner);
    if (r <= p) {
        BattleFeedback::PlaySound(b == 0 ? SoundConfig::dump : SoundConfig::withstand);
        owner->PlayAnimation(defenseAction[b == 0 ? 0 : 1], b != 0);
        IsDefence = true;
        DefenceTimeCnt = 0;
        if (b == 1) {
            owner->After(0.8f, [self] {
                if (Actor* a = self.get()) {
                    Actor::ShowEffect(a->DefenseParticle, true);
                    a->After(0.5f, [self] {
                        if (Actor* a2 = self.get()) Actor::ShowEffect(a2->DefenseParticle, false);
                    });
                }
            });
        }
        return;
    }
    if (b == 0)
        BattleFeedback::PlaySound(SoundConfig::kick);
    else
        BattleFeedback::DelayPlaySound(SoundConfig::hit, 0.5f);
    // Hurt is already current when this call returns, so IsDefence must stay unset on this path.
    owner->ChangeHurtState();
    // The same 0.8 s that HurtState waits before it applies the damage, so effect and damage fall
    // together.
    owner->After(0.8f, [self, b] {
        Actor* a = self.get();
        if (!a) return;
        Actor::ShowEffect(b == 0 ? a->AttackParticle : a->KickParticle, true);
        a->After(1.0f, [self] {
            if (Actor* a2 = self.get()) {
                Actor::ShowEffect(a2->AttackParticle, false);
                Actor::ShowEffect(a2->KickParticle, false);
            }
        });
    });
}

void DefenseState::Execute() {
    if (!IsDefence) return;
    DefenceTimeCnt += gd::Time::deltaTime();
    if (DefenceTimeCnt >= 2.0f) {
        IsDefence = false;
        Target()->ChangeAwaitState();
    }
}

}  // namespace LW
