/*
 * Turns a monster-table row into a fighter each time the object is enabled. OnEnable chooses the
 * row, copies its numbers into the Actor attributes, dresses the skeleton from its skin ids and
 * then hands over to Actor::OnEnable. The copy in `monster` is what the later steps read, so it
 * has to be filled first.
 */
#include "battle/Monster.h"

#include "battle/ActorDressing.h"
#include "data/DataComponent.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"

GD_REGISTER_TYPE(LW::Monster, LW::Actor);
GD_REGISTER_FIELDS(LW::Monster, gd::Field("FinalblowParticle", &LW::Monster::FinalblowParticle));

namespace LW {

void Monster::Awake() {
    sk = ActorDressing::SkeletonOf(*this);
}

void Monster::OnEnable() {
    // A preset row wins, and the data component is then not consulted at all.
    if (row) {
        monster = *row;
    } else {
        DataComponent* data =
            GameEntity::Data() ? GameEntity::Data() : GameComponent::GetComponent<DataComponent>();
        const monsterData* current = data ? data->ChangeMonster() : nullptr;
        if (current) {
            monster = *current;
        } else {
            // Nothing to fight: the monster stands with 0 hit points rather than reading garbage.
            gd::Debug::LogError(
                "fighter \"" + gameObject()->name() + "\": no monster row for level " +
                (data ? std::to_string(data->ChangeLevel()) : std::string("(no data component)")));
            monster = monsterData{};
        }
    }
    // Maximum and current hit points come from the same number, so enabling the object again
    // brings the monster back to full.
    const float hp = static_cast<float>(monster.m_hp);
    MaxHp(hp);
    Hp(hp);
    Dex(static_cast<float>(monster.m_dex));
    Atk(static_cast<float>(monster.m_atk));
    Def(static_cast<float>(monster.m_def));
    UpdateSkin();
    gd::Debug::Log(InfoLine());
    // The base set-up follows once attributes and skins are in place.
    Actor::OnEnable();
    gd::Debug::Log("Monster");
}

void Monster::OnDisable() {
    ActorCostume::Current().updateSpine(ActorDressing::SkeletonOf(*this), spineName);
}

void Monster::Hurt() {
    Actor::Hurt();
    // Logged after the base call, so the line shows the values left by the blow.
    gd::Debug::Log(InfoLine());
}

void Monster::UpdateSkin() {
    sk = ActorDressing::SkeletonOf(*this);
    // UpdateSkin runs on every enabling; without this the ids would pile up.
    equipID.clear();
    // The order head, body, hand, leg is kept and zeros are skipped: 11, 0, 13, 14 becomes {11,
    // 13, 14}.
    for (int id : {monster.res_id_head, monster.res_id_body, monster.res_id_hand})
        if (id != 0) equipID.push_back(id);
    if (monster.res_id_leg != 0) equipID.push_back(monster.res_id_leg);
    ActorDressing::Dress(*this, sk, pairs, equipID);
}

std::string Monster::InfoLine() const {
    return ActorDressing::InfoLine("怪物信息---> ", *this);
}

}  // namespace LW
