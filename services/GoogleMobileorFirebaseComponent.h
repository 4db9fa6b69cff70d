#pragma once
// Adverts, analytics, configuration and review; the one per-frame core component.
#include "framework/core/IUpdate.h"
#include "framework/core/BaseComponent.h"

namespace LW {


class GoogleMobileorFirebaseComponent : public BaseComponent, public IUpdate {
public:
    void Update() override {}
};

}  // namespace LW
