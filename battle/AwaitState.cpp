#include "battle/AwaitState.h"

#include "battle/Actor.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace LW {

AwaitState::AwaitState(FiniteStateMachine<Actor>* fsm, Actor* target, Actor* lockTarget)
    : FiniteState(fsm, target, lockTarget) {
    ID(static_cast<int>(FsmState::Await));
}

void AwaitState::Enter() {
    gd::Debug::Log("AwaitState");
    AwaitTimeCnt = 0;
    IsAttack = false;
    auto* player = dynamic_cast<Player*>(Target());
    Actor* opponent = LockTarget();
    if (!player || !opponent) return;
    // Without the one-tenth floor of the damage: a blow that floors to a kill comes unannounced.
    if (player->Atk() - opponent->Def() < opponent->Hp()) return;
    // A battle run without a duel widget (headless) cannot be tapped: it attacks as after a miss.
    VsBattle* duel = player->vsBattle.get();
    if (!duel) return;
    duel->gameObject()->SetActive(true);
    IsAttack = true;
    player->ChangeStandState();
    gd::Debug::Log("切换到最终一击状态");
}

void AwaitState::Execute() {
    if (IsAttack) return;
    AwaitTimeCnt += gd::Time::deltaTime();
    if (AwaitTimeCnt >= 0.1f) Target()->ChangeAttackState();
}

}  // namespace LW
