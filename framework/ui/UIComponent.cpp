#include "framework/ui/UIComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIComponent, LW::BaseComponent);

}  // namespace LW
