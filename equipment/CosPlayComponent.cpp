#include "equipment/CosPlayComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::CosPlayComponent, LW::BaseComponent);

}  // namespace LW
