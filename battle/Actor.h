#pragma once
// A fighter: hit points and three combat attributes, its opponent, its skeleton and effects, and
// the state machine that plays the exchange of blows. Player and Monster fill the attributes
// when the object becomes active; the nine states are then built and Stand is entered.
//
// The battle screen subscribes HurtAction (after every blow received: hp, maxHp) and DeadAction
// (hit points reached 0). On a killing blow DeadAction comes first, then HurtAction(0, maxHp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/ActorType.h"
#include "battle/FiniteStateMachine.h"
#include "battle/FsmState.h"
#include "framework/assets/Reference.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/skeleton/AnimationState.h"

namespace gd {
class SkeletonAnimation;
}  // namespace gd

namespace LW {

class Actor : public Reference {
  public:
    FiniteStateMachine<Actor> FSM;
    // The fighter's base skeleton; skin composition dresses on top of it.
    std::string spineName;
    gd::Ref<Actor> LockActor;
    gd::Ref<gd::SkeletonAnimation> _Skeleton;
    ActorType actorType = ActorType::Player;
    // The battle screen's request that the player's fighter start attacking.
    bool IsAttack = false;
    gd::Ref<gd::GameObject> AttackParticle;
    gd::Ref<gd::GameObject> DefenseParticle;
    gd::Ref<gd::GameObject> KickParticle;

    Actor* _LockActor() const { return LockActor.get(); }
    gd::SkeletonAnimation* Skeleton() const { return _Skeleton.get(); }

    const std::function<void(float hp, float maxHp)>& HurtAction() const { return hurtAction_; }
    void HurtAction(std::function<void(float hp, float maxHp)> fn) { hurtAction_ = std::move(fn); }
    const std::function<void(Actor*)>& DeadAction() const { return deadAction_; }
    void DeadAction(std::function<void(Actor*)> fn) { deadAction_ = std::move(fn); }
    const std::vector<int>& equipID() const { return equipID_; }
    void equipID(std::vector<int> ids) { equipID_ = std::move(ids); }
    // The blow this fighter's Attack chose last: 0 kick, 1 punch.
    int AttackID() const { return attackID_; }
    void AttackID(int id) { attackID_ = id; }
    float MaxHp() const { return maxHp_; }
    void MaxHp(float v) { maxHp_ = v; }
    float Hp() const { return hp_; }
    void Hp(float v) { hp_ = v; }
    float Dex() const { return dex_; }
    void Dex(float v) { dex_ = v; }
    float Atk() const { return atk_; }
    void Atk(float v) { atk_ = v; }
    float Def() const { return def_; }
    void Def(float v) { def_ = v; }

    // Activation set-up: builds the nine states against LockActor and enters Stand.
    void OnEnable() override;
    // One blow from LockActor: max(Atk - Def, Atk / 10) off Hp; at 0, Dead() and then HurtAction.
    virtual void Hurt();
    virtual void Dead();
    void Update() override;
    virtual void ChangeAttackState();
    virtual void ChangeDefenseState();
    virtual void ChangeHurtState();
    virtual void ChangeStandState();
    virtual void ChangeDeathState();
    virtual void ChangeVictoryState();
    virtual void ChangeAwaitState();
    virtual void ChangeTauntState();
    virtual void ChangeFinalblowState();

    // The damage one blow of attack `a` does against defence `d`.
    static float Damage(float a, float d);

    // What the states use: an animation on track 1, the renderer's draw order, and one-shot
    // actions on game time that are dropped with this fighter. Without a loadable skeleton
    // (logged once) nothing is shown, but every playback still ends: one played once completes
    // at the fighter's next update, so the exchange its ends drive still comes to a result.
    std::shared_ptr<gd::TrackEntry> PlayAnimation(const std::string& name, bool loop);
    void SortingOrder(int order);
    void After(float seconds, std::function<void()> action);
    static void ShowEffect(const gd::Ref<gd::GameObject>& effect, bool show);

  private:
    std::function<void(float, float)> hurtAction_;
    std::function<void(Actor*)> deadAction_;
    std::vector<int> equipID_;
    int attackID_ = 0;
    float maxHp_ = 0, hp_ = 0, dex_ = 0, atk_ = 0, def_ = 0;
    bool warnedNoSkeleton_ = false;
    // Stands in for the skeleton's animation state when there is none; built on first need.
    std::shared_ptr<gd::SkeletonData> standInData_;
    std::unique_ptr<gd::AnimationState> standIn_;
};

}  // namespace LW
