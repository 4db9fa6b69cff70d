/*
 * Steps a headless host until a condition holds, and puts process-wide state back to a known start
 * around tests. The fixture's constructor and destructor pair the adding and removing of the log
 * sink. ResetFramework is separate, so that plain engine tests do without it, while game tests
 * call it on both sides of a run.
 */
#include "support/EngineFixture.h"

#include <cstdlib>
#include <thread>

#include "framework/core/CoroutineHelper.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/LifeCycleComponent.h"
#include "framework/util/Util.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioBackend.h"
#include "platform/device/Device.h"
#include "platform/engine/Random.h"
#include "platform/engine/StartupWork.h"
#include "platform/haptics/Haptics.h"
#include "services/MobileComponent.h"

namespace gdtest {

bool StepUntil(gd::Host& host, const std::function<bool()>& done, double seconds,
               std::chrono::microseconds pause) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool stepped = false, spun = false;
    // The first call skips the pause, so a condition that already holds costs no real sleep.
    const bool held = host.RunUntil(
        [&] {
            if (stepped && pause.count() > 0) std::this_thread::sleep_for(pause);
            stepped = true;
            if (done()) return true;
            // The condition is tested before the guard, so one met late still counts as met.
            spun = std::chrono::steady_clock::now() > guard;
            return spun;
        },
        seconds);
    // The guard also ends the loop by returning true; spun tells that apart from success.
    return held && !spun;
}

EngineTest::EngineTest() {
    // No display and no sound card: the dummy drivers, unless a test run chose others.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gd::Debug::AddSink(log);
    // A fixed seed makes a test's random draws independent of the tests run before it.
    gd::Random::InitState(1);
    gd::Host::ClearStop();
}

EngineTest::~EngineTest() {
    // The sink is registered process-wide and would otherwise go on capturing later tests.
    gd::Debug::RemoveSink(log);
}

void ResetFramework() {
    LW::GameComponent::Clear();
    LW::LifeCycleComponent::Clear();
    LW::GameEntity::Reset();
    LW::CoroutineHelper::instance = {};
    LW::Util::FirstStartCount = 0;
    LW::Utils::AdPause(false);
    gd::Device::SetOffline(false);
    gd::Analytics::SetBackend(std::make_shared<gd::RecordingAnalytics>());
    gd::Addressables::Clear();
    gd::Haptics::Reset();
    LW::MobileComponent::Clear();
    gd::AudioDevice::Close();
    gd::StartupWork::Clear();
}

}  // namespace gdtest
