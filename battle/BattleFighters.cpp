/*
 * Assembles a battle's two fighters and wires them to each other and to the optional duel widget.
 * Both are built inactive, then linked and given their options, and only then switched on, because
 * their OnEnable reads the attributes, the monster row and the duel. A new option that OnEnable
 * reads must therefore be assigned before the two SetActive(true) calls.
 */
#include "battle/BattleFighters.h"

#include "battle/Monster.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "platform/engine/GameObject.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace LW {

namespace {
// The effect is a child of its owner and starts hidden; the states show and hide it later through
// Actor::ShowEffect.
gd::GameObject* Effect(const char* name, gd::GameObject* owner) {
    gd::GameObject* go = gd::GameObject::Create(name, owner->transform());
    go->SetActive(false);
    return go;
}

// Returns the fighter still inactive and without an opponent; the caller has to finish the wiring
// and activate it.
template <class T>
T* Fighter(const char* name, const std::string& tag, ActorType type, const std::string& spine,
           const std::shared_ptr<gd::SkeletonDataAsset>& data, gd::Vector3 position,
           gd::Transform* parent) {
    gd::GameObject* go = gd::GameObject::Create(name, parent);
    // Built inactive so that every field is set before the activation set-up reads it.
    go->SetActive(false);
    go->tag(tag);
    go->transform()->localPosition(position);
    auto* skeleton = go->AddComponent<gd::SkeletonAnimation>();
    // Data handed in wins over the address. Without it, spine "abc" is read from
    // "Bundle/Spine/abc/abc_SkeletonData.asset".
    if (data)
        skeleton->skeletonDataAsset(data);
    else
        skeleton->skeletonDataAddress("Bundle/Spine/" + spine + "/" + spine +
                                      "_SkeletonData.asset");
    T* fighter = go->AddComponent<T>();
    fighter->spineName = spine;
    fighter->actorType = type;
    fighter->_Skeleton = skeleton;
    fighter->AttackParticle = Effect("AttackParticle", go);
    fighter->DefenseParticle = Effect("DefenseParticle", go);
    fighter->KickParticle = Effect("KickParticle", go);
    return fighter;
}
}  // namespace

BattleFighters BattleFighters::Create(gd::Transform* parent, const Options& options) {
    auto* player =
        Fighter<Player>("Player", Reference::TAG_PLAYER, ActorType::Player, options.playerSpine,
                        options.playerSkeletonData, options.playerPosition, parent);
    auto* monster = Fighter<Monster>("Monster", Reference::TAG_MONSTER, ActorType::Monster,
                                     options.monsterSpine, options.monsterSkeletonData,
                                     options.monsterPosition, parent);
    monster->FinalblowParticle = Effect("FinalblowParticle", monster->gameObject());
    // The links can be made only once both fighters exist, so neither can be activated inside
    // Fighter.
    player->LockActor = monster;
    monster->LockActor = player;
    player->stats = options.playerStats;
    monster->row = options.monsterRow;
    // The links run both ways: the player holds the widget and the widget knows both fighters.
    // Player::OnEnable queries the duel, so this too comes before activation.
    if (VsBattle* duel = options.duel.get()) {
        player->vsBattle = duel;
        duel->thisPlayer = player;
        duel->thisMonster = monster;
    }
    player->gameObject()->SetActive(true);
    monster->gameObject()->SetActive(true);
    return {player, monster};
}

}  // namespace LW
