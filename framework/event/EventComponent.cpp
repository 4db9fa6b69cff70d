/*
 * Registers the event bus as a BaseComponent; its behaviour lives in the header.
 */
#include "framework/event/EventComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::EventComponent, LW::BaseComponent);

}  // namespace LW
