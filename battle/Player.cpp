/*
 * Sets up the player's fighter on each enabling and dresses it on request. OnEnable settles the
 * four attributes, checks the duel widget and then runs Actor::OnEnable. Unlike the monster, it
 * puts on no gear itself: that happens when UpdateSkin or UpdateSkinIds is called.
 */
#include "battle/Player.h"

#include "battle/ActorDressing.h"
#include "battle/VsBattle.h"
#include "data/DataComponent.h"
#include "data/DataConfig.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonRenderer.h"

GD_REGISTER_TYPE(LW::Player, LW::Actor);
GD_REGISTER_FIELDS(LW::Player, gd::Field("vsBattle", &LW::Player::vsBattle));

namespace LW {

void Player::Awake() {
    sk = ActorDressing::SkeletonOf(*this);
}

void Player::OnEnable() {
    FighterStats s;
    if (stats) {
        s = *stats;
    } else {
        DataComponent* data =
            GameEntity::Data() ? GameEntity::Data() : GameComponent::GetComponent<DataComponent>();
        if (!data)
            gd::Debug::LogError("fighter \"" + gameObject()->name() +
                                "\": no data component, so the base attributes count as 0");
        // Worn gear and base add up per attribute: gear 20 and base 100 give 120. Without the data
        // component the gear's 20 alone remains.
        s = {DataConfig::Hp + (data ? data->ChangeHp() : 0),
             DataConfig::Dex + (data ? data->ChangeDex() : 0),
             DataConfig::Atk + (data ? data->ChangeAtk() : 0),
             DataConfig::Def + (data ? data->ChangeDef() : 0)};
    }
    MaxHp(s.Hp);
    // Hit points start at the maximum, so a fighter enabled again is back to full health.
    Hp(s.Hp);
    Dex(s.Dex);
    Atk(s.Atk);
    Def(s.Def);
    gd::Debug::Log(InfoLine());
    // Said at battle creation, not only when the duel is first due.
    if (VsBattle* duel = vsBattle.get(); duel && !duel->ScopeAdmitsWindow())
        gd::Debug::LogError(duel->ScopeError());
    Actor::OnEnable();
    gd::Debug::Log("Player");
}

void Player::OnDisable() {
    ActorCostume::Current().updateSpine(ActorDressing::SkeletonOf(*this), spineName);
}

void Player::Hurt() {
    Actor::Hurt();
    gd::Debug::Log(InfoLine());
}

void Player::UpdateSkinIds(std::vector<int> ids) {
    // Looked up again because this can be called at any time, not just after Awake.
    sk = ActorDressing::SkeletonOf(*this);
    // The Actor's list and the skins put on below come from the same ids, so the two stay in step.
    equipID(ids);
    ActorDressing::Dress(*this, sk, pairs, ids);
}

std::string Player::InfoLine() const {
    return ActorDressing::InfoLine("玩家信息---> ", *this);
}

}  // namespace LW
