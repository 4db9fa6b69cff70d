/*
 * Registers the scene configuration type under Reference with the type registry.
 */
#include "framework/scene/SceneConfig.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::SceneConfig, LW::Reference);

}  // namespace LW
