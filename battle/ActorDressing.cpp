/*
 * Turns a list of gear ids into worn pieces on a fighter's skeleton and formats the attribute log
 * lines. Dress looks up each id in the gear table, fetches its skeleton data through the current
 * costume and recomposes the skin as soon as a piece arrives. The pairs map belongs to the caller
 * and afterwards holds what is worn.
 */
#include "battle/ActorDressing.h"

#include "battle/Actor.h"
#include "data/DataComponent.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "platform/engine/Debug.h"
#include "platform/serial/FloatText.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace LW {

void ActorDressing::Dress(Actor& fighter, gd::Skeleton* sk, SpinePairs& pairs,
                          const std::vector<int>& ids) {
    pairs.clear();
    // With no gear the map ends up empty but the skin is not touched; going back to the base look
    // is a separate updateSpine call.
    if (ids.empty()) return;
    DataComponent* data =
        GameEntity::Data() ? GameEntity::Data() : GameComponent::GetComponent<DataComponent>();
    if (!data) {
        gd::Debug::LogError(
            "fighter \"" + fighter.gameObject()->name() +
            "\": no data component, so its gear cannot be looked up; it keeps its base look");
        return;
    }
    ActorCostume& costume = ActorCostume::Current();
    for (int id : ids) {
        const resData* r = data->ResData.Find(id);
        if (!r) {
            gd::Debug::LogError("fighter \"" + fighter.gameObject()->name() + "\": gear " +
                                std::to_string(id) +
                                " is not in the table Data/res; that piece is not worn");
            continue;
        }
        const std::string part = r->spine_act;
        // The lambda captures locals by reference, so the costume must call it before getSpine
        // returns. Two ids for the same part leave the later one worn, and a piece whose data does
        // not arrive leaves the skin as it was.
        costume.getSpine(id, r->side_spine_na, [&](SpineData x) {
            pairs[part] = std::move(x);
            costume.updateSpine(sk, pairs, fighter.spineName);
        });
    }
}

gd::Skeleton* ActorDressing::SkeletonOf(Actor& fighter) {
    // Fills the reference in on first use, so later PlayAnimation calls on the fighter find the
    // same component.
    if (!fighter._Skeleton) fighter._Skeleton = fighter.GetComponent<gd::SkeletonAnimation>();
    gd::SkeletonAnimation* animation = fighter.Skeleton();
    return animation ? animation->skeleton() : nullptr;
}

std::string ActorDressing::Number(float value) {
    return gd::ShortestText(value);
}

std::string ActorDressing::InfoLine(const std::string& prefix, const Actor& fighter) {
    return prefix + "HP：" + Number(fighter.Hp()) + " Dex：" + Number(fighter.Dex()) + " Atk：" +
           Number(fighter.Atk()) + " Def：" + Number(fighter.Def());
}

}  // namespace LW
