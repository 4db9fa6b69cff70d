#pragma once
// Shared by both fighters: dressing a skeleton piece by piece, and the attribute log lines.
#include <string>
#include <vector>

#include "battle/ActorCostume.h"

namespace gd {
class Skeleton;
}

namespace LW {

class Actor;

struct ActorDressing {
    // Clears `pairs`, then for each resource id: the piece's side-view skeleton data into
    // pairs[part] and the skin recomposed. An id missing from the gear table is logged and skipped.
    static void Dress(Actor& fighter, gd::Skeleton* sk, SpinePairs& pairs,
                      const std::vector<int>& ids);
    // The skeleton instance of the fighter's own animation component, or null.
    static gd::Skeleton* SkeletonOf(Actor& fighter);
    // "<prefix>HP：hp Dex：dex Atk：atk Def：def", numbers written as the shortest text that reads
    // back.
    static std::string InfoLine(const std::string& prefix, const Actor& fighter);
    static std::string Number(float value);
};

}  // namespace LW
