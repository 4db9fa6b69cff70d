#include "framework/scene/SceneComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::SceneComponent, LW::BaseComponent);

}  // namespace LW
