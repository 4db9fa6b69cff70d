#pragma once
// Turns a posed skeleton into draw commands: one textured quad per shown region attachment, in
// slot draw order, consecutive quads of the same picture merged into one command.
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/Skeleton.h"

namespace gd {

class SkeletonMesh {
  public:
    // `toWorld` maps skeleton space to reference units; `tint` multiplies every colour.
    // Uses the bones' world transforms as they are (call UpdateWorldTransform first).
    static void Append(const Skeleton& skeleton, const Affine2D& toWorld, Color tint,
                       int sourceObjectId, DrawList& out);
};

}  // namespace gd
