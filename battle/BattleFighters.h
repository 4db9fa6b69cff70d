#pragma once
// Builds the two fighters of a battle under a parent, each with its skeleton, effect objects and
// opponent, and activates them (attributes set, monster dressed, both in Stand). The battle
// screen may build them this way instead of carrying them in its layout; a headless run (a
// balance simulation) builds them with given attributes and no duel widget and just advances
// the clock.
//
//     auto fighters = LW::BattleFighters::Create(panel->transform(), {.duel = vsBattle});
//     fighters.player->HurtAction(...); fighters.monster->DeadAction(...);
//     fighters.player->ChangeTauntState(); fighters.monster->ChangeTauntState();
//     fighters.player->IsAttack = true;   // the first attack
#include <memory>
#include <optional>
#include <string>

#include "battle/FighterStats.h"
#include "data/monsterData.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace gd {
class SkeletonDataAsset;
}

namespace LW {

class Player;
class Monster;
class VsBattle;

struct BattleFighters {
    struct Options {
        std::string playerSpine = "side_spine_moster_1";
        std::string monsterSpine = "side_spine_moster_1";
        // Skeleton data already read (a run of many battles shares one); null: read from the
        // spine's address.
        std::shared_ptr<gd::SkeletonDataAsset> playerSkeletonData;
        std::shared_ptr<gd::SkeletonDataAsset> monsterSkeletonData;
        // Unset: the base attributes plus the worn gear (the data component and DataConfig).
        std::optional<FighterStats> playerStats;
        // Unset: the current level's row of the data component.
        std::optional<monsterData> monsterRow;
        // The duel widget (its object hidden); null: the final blow is an ordinary attack.
        gd::Ref<VsBattle> duel;
        // Where the fighters stand under the parent.
        gd::Vector3 playerPosition{-170, 0, 0};
        gd::Vector3 monsterPosition{170, 0, 0};
    };

    gd::Ref<Player> player;
    gd::Ref<Monster> monster;

    // Objects "Player" and "Monster" (tags "Player", "Monster") under `parent` (null: scene roots).
    static BattleFighters Create(gd::Transform* parent, const Options& options);
};

}  // namespace LW
