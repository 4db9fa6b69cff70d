#pragma once
// The host behaviour of multi-frame routines that must outlive whoever started them.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace LW {

class CoroutineHelper {
  public:
    static gd::Ref<gd::Behaviour> instance;
    static void SetInstance(gd::Behaviour* host);
    // Throws InvalidOperationException "CoroutineManager instance is not set!" without a host.
    static gd::RoutineHandle StartCoroutine(gd::Routine routine);
};

}  // namespace LW
