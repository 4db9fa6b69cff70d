#pragma once
// The monster of the current level: attributes and gear skins from its monster-table row.
#include <optional>
#include <string>
#include <vector>

#include "battle/Actor.h"
#include "battle/ActorCostume.h"
#include "data/monsterData.h"

namespace gd {
class Skeleton;
}

namespace LW {

class Monster : public Actor {
  public:
    monsterData monster;
    // The row's skin ids (head, body, hand, leg; zeros left out). Not Actor::equipID().
    std::vector<int> equipID;
    SpinePairs pairs;
    gd::Skeleton* sk = nullptr;
    gd::Ref<gd::GameObject> FinalblowParticle;
    // Set before activation, this row is fought instead of the current level's (a battle run
    // without the game's data, a balance simulation).
    std::optional<monsterData> row;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Hurt() override;
    void UpdateSkin();

    std::string InfoLine() const;
};

}  // namespace LW
