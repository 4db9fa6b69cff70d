#include "data/DataComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::DataComponent, LW::BaseComponent);

}  // namespace LW
