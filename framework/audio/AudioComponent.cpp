#include "framework/audio/AudioComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::AudioComponent, LW::BaseComponent);

}  // namespace LW
