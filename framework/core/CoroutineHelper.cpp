/*
 * Passes routines to one registered host behaviour, so SetInstance has to run before the first
 * StartCoroutine.
 */
#include "framework/core/CoroutineHelper.h"

#include "framework/core/Exceptions.h"

namespace LW {

gd::Ref<gd::Behaviour> CoroutineHelper::instance;

void CoroutineHelper::SetInstance(gd::Behaviour* host) {
    instance = gd::Ref<gd::Behaviour>(host);
}

gd::RoutineHandle CoroutineHelper::StartCoroutine(gd::Routine routine) {
    gd::Behaviour* host = instance.get();
    // A host that is set but already destroyed counts as none.
    if (!host || host->IsDestroyed())
        throw InvalidOperationException("CoroutineManager instance is not set!");
    return host->StartCoroutine(std::move(routine));
}

}  // namespace LW
