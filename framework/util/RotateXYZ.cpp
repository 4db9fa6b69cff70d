/*
 * Turns its object every frame by an angle scaled with the frame time, so the frame rate does not
 * change the speed.
 */
#include "framework/util/RotateXYZ.h"

#include "platform/assets/FieldBinding.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::RotateXYZ, gd::Behaviour);
GD_REGISTER_FIELDS(LW::RotateXYZ, gd::Field("RotateSpeed", &LW::RotateXYZ::RotateSpeed));

void RotateXYZ::Update() {
    // At the default 100, a frame of 0.02 s turns it by -2 degrees.
    transform()->Rotate({0, 0, -RotateSpeed * gd::Time::deltaTime()});
}

}  // namespace LW
