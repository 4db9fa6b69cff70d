#include "services/GoogleMobileorFirebaseComponent.h"

#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::GoogleMobileorFirebaseComponent, LW::BaseComponent, LW::IUpdate);

}  // namespace LW
