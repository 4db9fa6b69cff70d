#pragma once
// The player's fighter: base attributes plus the worn gear's totals, dressed in the gear worn on
// the home screen, and holder of the final-blow duel widget.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/Actor.h"
#include "battle/ActorCostume.h"
#include "battle/FighterStats.h"

namespace gd {
class Skeleton;
}

namespace LW {

class VsBattle;

class Player : public Actor {
  public:
    gd::Skeleton* sk = nullptr;
    SpinePairs pairs;
    gd::Ref<VsBattle> vsBattle;
    // Set before activation, these attributes are taken instead of the data component's base
    // plus DataConfig's gear totals (a battle run without the game's data).
    std::optional<FighterStats> stats;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Hurt() override;

    // `_equipID`: body part -> worn piece (anything whose ->ID() is its resource id), in the
    // map's order. Replaces equipID() and dresses the fighter piece by piece.
    template <class Map>
    void UpdateSkin(const Map& _equipID) {
        std::vector<int> ids;
        for (const auto& [part, equip] : _equipID) {
            if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(equip)>>)
                ids.push_back(static_cast<int>(equip));
            else if (equip)
                ids.push_back(static_cast<int>(equip->ID()));
        }
        UpdateSkinIds(std::move(ids));
    }
    // The same with the resource ids in wearing order.
    void UpdateSkinIds(std::vector<int> ids);

    // "玩家信息---> HP：.. Dex：.. Atk：.. Def：.." with the current values.
    std::string InfoLine() const;
};

}  // namespace LW
