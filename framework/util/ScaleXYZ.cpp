/*
 * Starts a single tween and leaves the pulsing to it: -1 loops means endless, and Yoyo reverses
 * every other pass.
 */
#include "framework/util/ScaleXYZ.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/tween/Shortcuts.h"

namespace LW {

GD_REGISTER_TYPE(LW::ScaleXYZ, gd::Behaviour);

void ScaleXYZ::Start() {
    gd::DOScale(transform(), gd::Vector3{1.2f, 1.2f, 1.2f}, 0.5f)
        ->SetLoops(-1, gd::LoopType::Yoyo)
        ->SetUpdate(true);
}

}  // namespace LW
