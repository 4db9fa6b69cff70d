/*
 * Builds a fighter's nine states, applies the damage of blows, and gives the states their means of
 * showing animations, effects and draw order. Each frame Update drives the state machine, and
 * states move either fighter on through the Change methods. Hurt takes the blow's strength from
 * the opponent and reports through the two stored callbacks, so the battle screen learns of hit
 * points and death without being known here. When no skeleton can be loaded, an invisible
 * animation state supplies the completions that the states wait for.
 */
#include "battle/Actor.h"

#include "battle/AttackState.h"
#include "battle/AwaitState.h"
#include "battle/DeathState.h"
#include "battle/DefenseState.h"
#include "battle/FinalblowState.h"
#include "battle/HurtState.h"
#include "battle/StandState.h"
#include "battle/TauntState.h"
#include "battle/VictoryState.h"
#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/tween/Tween.h"

namespace LW {

GD_REGISTER_TYPE(LW::Actor, LW::Reference);
// The quoted names are the keys that asset data is bound by, so renaming a member is harmless only
// while its string stays the same.
GD_REGISTER_FIELDS(LW::Actor, gd::Field("spineName", &LW::Actor::spineName),
                   gd::Field("LockActor", &LW::Actor::LockActor),
                   gd::Field("_Skeleton", &LW::Actor::_Skeleton),
                   gd::EnumField("actorType", &LW::Actor::actorType,
                                 {{"Player", LW::ActorType::Player},
                                  {"Monster", LW::ActorType::Monster}}),
                   gd::Field("AttackParticle", &LW::Actor::AttackParticle),
                   gd::Field("DefenseParticle", &LW::Actor::DefenseParticle),
                   gd::Field("KickParticle", &LW::Actor::KickParticle));

void Actor::OnEnable() {
    // The states receive this pointer by value: assigning LockActor after activation changes whom
    // Hurt reads, but not whom the existing states act on.
    Actor* opponent = LockActor.get();
    FSM.AddState(std::make_unique<AwaitState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<StandState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<AttackState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<DefenseState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<HurtState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<VictoryState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<DeathState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<TauntState>(&FSM, this, opponent));
    FSM.AddState(std::make_unique<FinalblowState>(&FSM, this, opponent));
    // Comes last because Stand must already be among the added states when it is entered.
    FSM.SetInitState(static_cast<int>(FsmState::Stand));
}

// A blow takes at least a tenth of the attack, however high the defence. With a = 50, d = 20 does
// 30; d = 48 would leave 2, so the floor of 5 applies.
float Actor::Damage(float a, float d) {
    const float floor = a * 0.1f;
    return (a - d) <= floor ? floor : a - d;
}

void Actor::Hurt() {
    Actor* attacker = LockActor.get();
    if (!attacker) {
        gd::Debug::LogError("fighter \"" + gameObject()->name() +
                            "\" was hurt without an opponent (LockActor)");
        return;
    }
    hp_ -= Damage(attacker->Atk(), def_);
    // Clamped before the callbacks run, so listeners never see negative hit points: 3 left and a
    // blow of 5 reports 0.
    if (hp_ <= 0) {
        hp_ = 0;
        Dead();
    }
    // Calls a copy, so a listener that replaces or clears the callback while it runs does not
    // destroy the function being executed.
    if (auto action = hurtAction_) action(hp_, maxHp_);
}

// Only announces the death; it changes no state and leaves the hit points alone.
void Actor::Dead() {
    gd::Debug::Log("某一方死亡，游戏结束!");
    if (auto action = deadAction_) action(this);
}

void Actor::Update() {
    if (standIn_) standIn_->Update(gd::Time::deltaTime());
    FSM.ExecuteState();
}

// The id passed here must equal the one the state gives itself in its constructor, as AttackState
// does with FsmState::Attack; the same holds for the methods below.
void Actor::ChangeAttackState() {
    FSM.ChangeState(static_cast<int>(FsmState::Attack));
}
void Actor::ChangeDefenseState() {
    FSM.ChangeState(static_cast<int>(FsmState::Defense));
}
void Actor::ChangeHurtState() {
    FSM.ChangeState(static_cast<int>(FsmState::Hurt));
}
void Actor::ChangeStandState() {
    FSM.ChangeState(static_cast<int>(FsmState::Stand));
}
void Actor::ChangeDeathState() {
    FSM.ChangeState(static_cast<int>(FsmState::Death));
}
void Actor::ChangeVictoryState() {
    FSM.ChangeState(static_cast<int>(FsmState::Victory));
}
void Actor::ChangeAwaitState() {
    FSM.ChangeState(static_cast<int>(FsmState::Await));
}
void Actor::ChangeTauntState() {
    FSM.ChangeState(static_cast<int>(FsmState::Taunt));
}
void Actor::ChangeFinalblowState() {
    FSM.ChangeState(static_cast<int>(FsmState::Finalblow));
}

std::shared_ptr<gd::TrackEntry> Actor::PlayAnimation(const std::string& name, bool loop) {
    gd::SkeletonAnimation* skeleton = Skeleton();
    if (gd::AnimationState* state = skeleton ? skeleton->state() : nullptr)
        return state->SetAnimation(1, name, loop);
    if (!warnedNoSkeleton_)
        gd::Debug::LogError("fighter \"" + gameObject()->name() +
                            "\" has no loadable skeleton (_Skeleton); \"" + name +
                            "\" and later animations are not played");
    warnedNoSkeleton_ = true;
    // The states wait for these playbacks to complete: each one is an empty animation that ends
    // at once, so the fight goes on unseen instead of stopping at its first wait. The names are
    // known to the stand-in, so that only the missing skeleton is reported, not every playback.
    if (!standIn_) {
        standInData_ = std::make_shared<gd::SkeletonData>();
        standInData_->name = gameObject()->name() + " (no skeleton)";
        standIn_ = std::make_unique<gd::AnimationState>(standInData_);
    }
    // A name is added once, on its first playback, so the list grows with the distinct names and
    // not with the number of blows.
    bool known = false;
    for (const auto& a : standInData_->animations) known = known || a->name() == name;
    if (!known) standInData_->animations.push_back(std::make_shared<gd::Animation>(name, 0.0f));
    return standIn_->SetAnimation(1, name, loop);
}

void Actor::SortingOrder(int order) {
    if (auto* skeleton = Skeleton()) skeleton->sortingOrder(order);
}

// Tying the call to this fighter matters because the action usually captures it and must not run
// after it is gone.
void Actor::After(float seconds, std::function<void()> action) {
    gd::DOTween::DelayedCall(seconds, std::move(action), false)->SetTarget(this);
}

// An effect that is unassigned or already destroyed is skipped, so a fighter may go without any of
// the three.
void Actor::ShowEffect(const gd::Ref<gd::GameObject>& effect, bool show) {
    if (gd::GameObject* go = effect.get()) go->SetActive(show);
}

}  // namespace LW
