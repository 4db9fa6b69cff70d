#include "services/GoogleMobileorFirebaseComponent.h"

#include "framework/core/CoroutineHelper.h"
#include "framework/core/GameEntity.h"
#include "framework/scene/SceneComponent.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::GoogleMobileorFirebaseComponent, LW::BaseComponent, LW::IUpdate);

void GoogleMobileorFirebaseComponent::InIt() {
    gd::Analytics::Backend().CheckAndFixDependenciesAsync([this](gd::DependencyStatus status) {
        gd::Debug::Log(std::string("analytics dependency status: ") + gd::ToString(status));
        if (status != gd::DependencyStatus::Available) {
            // Without analytics the game still has to open: go on, sending no events.
            gd::Debug::LogError("analytics unavailable; starting without it");
            CoroutineHelper::StartCoroutine(Initialize());
            return;
        }
        IsFireBase = true;
        CoroutineHelper::StartCoroutine(Initialize());
    });
}

gd::Routine GoogleMobileorFirebaseComponent::Initialize() {
    if (auto* scene = GameEntity::Scene()) scene->LoadScene(SceneType::ST_GAME, nullptr);
    co_return;
}

void GoogleMobileorFirebaseComponent::interaction_Show(std::function<void()> action) {
    if (action) action();
}

void GoogleMobileorFirebaseComponent::reward_Show(std::function<void(bool)> action) { (void)action; }

gd::Routine GoogleMobileorFirebaseComponent::OpenReview() { co_return; }

void GoogleMobileorFirebaseComponent::AnalyticsLogEvent(const std::string& name, const Parameters& parameters) {
    gd::Debug::Log(std::string(gd::Analytics::kShortName) + "->" + name);
    if (IsFireBase) gd::Analytics::Backend().LogEvent(name, parameters);
}

void GoogleMobileorFirebaseComponent::AnalyticsLogEvent(const std::string& name) { AnalyticsLogEvent(name, {}); }

}  // namespace LW
