#pragma once
// The services component inside a started framework whose analytics check has not answered
// yet, so no start-up sequence runs unless a test starts it; a configuration is built in one
// line; the advertising SDK, the review service and the analytics backend are the test ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "platform/ads/ScriptedAds.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/review/Review.h"
#include "services/ConfigJson.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "services/MobileComponent.h"
#include "support/EngineFixture.h"

namespace gdtest {

// A document with one placement per format and the given "fea" members.
inline std::string ConfigText(const std::string& fea) {
    auto section = [](const std::string& id) {
        return "{\"enable\":true,\"cacheCount\":1,\"network\":[{\"p\":\"p" + id +
               "\",\"w\":1,\"duration\":30,\"placementid\":\"" + id + "\"}]}";
    };
    return "{\"ad\":{\"banner\":" + section("B") + ",\"autobanner\":" + section("A") +
           ",\"reward\":" + section("R") + ",\"interaction\":" + section("I") + "},\"fea\":{" +
           fea + "}}";
}

class ServicesTest : public GameTest {
  protected:
    ServicesTest() {
        gd::Analytics::SetBackend(analytics);
        analytics->answer = false;
        gd::MobileAds::SetBackend(sdk);
        gd::Review::SetBackend(review);
        // Reports carry the network status; offline makes it the same on every machine.
        gd::Device::SetOffline(true);
        LW::InIt::Main();
        google = LW::GameEntity::Google();
    }
    ~ServicesTest() override {
        LW::MobileComponent::Clear();
        gd::MobileAds::SetBackend(nullptr);
        gd::Review::SetBackend(nullptr);
    }

    void Configure(const std::string& fea) {
        google->root = LW::ConfigJson::ParseRootObject(ConfigText(fea));
        ASSERT_TRUE(google->root);
    }
    void Level(int level) { LW::GameEntity::Data()->ChangeLevel(level); }

    std::shared_ptr<gd::RecordingAnalytics> analytics = std::make_shared<gd::RecordingAnalytics>();
    std::shared_ptr<gd::ScriptedAds> sdk = std::make_shared<gd::ScriptedAds>();
    std::shared_ptr<gd::ScriptedReview> review = std::make_shared<gd::ScriptedReview>();
    LW::GoogleMobileorFirebaseComponent* google = nullptr;
};

}  // namespace gdtest
