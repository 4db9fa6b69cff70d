#include "framework/haptics/VibrationComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::VibrationComponent, LW::BaseComponent);

}  // namespace LW
