#pragma once
// The one component through which the game reaches the online services: the analytics check
// and the start-up sequence (packaged configuration, advertising SDK, recommendation request,
// game scene), the advert slots kept in step with each new configuration, the configuration
// SDK's 10-second poll (Android), the advert operations the screens call, analytics events, the
// store review, and the event sink of every advert slot.
//
// Start-up never stops short of the game scene: when the analytics check answers anything but
// available, or the packaged configuration cannot be read or parsed, the reason is logged and
// the game opens without adverts.
//
// Callbacks of the outside services (advertising SDK, configuration SDK) reach this component
// only on the main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/BaseComponent.h"
#include "framework/core/IAnalytics.h"
#include "framework/core/IUpdate.h"
#include "platform/engine/Routine.h"
#include "services/IAdEvent.h"
#include "services/OpenScreenData.h"
#include "services/RootObject.h"

namespace LW {

class AutoBannerViewCom;
class BannerViewCom;
class Config;
class InterstitialAdCom;
class RewardedAdCom;

class GoogleMobileorFirebaseComponent : public BaseComponent,
                                        public IAdEvent,
                                        public IUpdate,
                                        public IAnalytics {
  public:
    using Parameters = IAnalytics::Parameters;

    // The recommendation service's path under its base address.
    static constexpr const char* kRecommendPath = "/api/v1/feature/recommend";
    // How long the recommendation request may take ("recommend_timeout_seconds").
    static constexpr double kRecommendTimeoutSeconds = 10;
    static constexpr float kConfigPollSeconds = 10;
    // A delivered configuration larger than this is refused unread: the same bound as any text
    // the game downloads, far above a real document's few kilobytes.
    static constexpr std::size_t kConfigTextLimit = 1u << 20;
    // How much of a delivered document, or of the reason it was refused, goes into the log: a
    // real document (a few kilobytes) whole, but not megabytes every few seconds for hours.
    static constexpr std::size_t kLogExcerpt = 16u << 10;

    GoogleMobileorFirebaseComponent();
    ~GoogleMobileorFirebaseComponent() override;

    std::shared_ptr<BannerViewCom> bannerad;
    std::shared_ptr<AutoBannerViewCom> autobannerad;
    std::shared_ptr<RewardedAdCom> rewarded;
    std::shared_ptr<InterstitialAdCom> interstitial;
    static constexpr const char* VesionNumber = "V300";
    // The packaged config.json, as an absolute file address.
    std::string url;
    std::shared_ptr<RootObject> root;
    std::shared_ptr<OpenScreenData> screenData;
    std::unique_ptr<Config> config;
    std::optional<std::string> configData;
    bool IsUpdateConfig = false;
    float TimeUpdateConfig = 0;
    bool IsUpdateAd = false;
    bool IsFireBase = false;

    void InIt() override;
    void End() override;

    void BAdReq(SlotIdType slotId, std::string netStatus) override;
    void BAdImp(SlotIdType slotId, std::string adId, std::string isCache, std::string p,
                std::string reqTimeDiff) override;
    void BAdClick(SlotIdType slotId, std::string adId, std::string isCache, std::string p) override;
    void BAdError(SlotIdType slotId, std::string netStatus, std::string errorCode,
                  std::string errorMsg) override;
    void BPlaceReq(SlotIdType slotId, std::string netStatus, std::string reqMode, std::string adId,
                   std::string p) override;
    void BPlaceLoad(SlotIdType slotId, std::string isCache, std::string reqMode, std::string adId,
                    std::string p) override;
    void BPlaceError(SlotIdType slotId, std::string isCache, std::string reqMode, std::string adId,
                     std::string p, std::string errorCode, std::string errorMsg,
                     std::string netStatus) override;
    void BCacheReq(SlotIdType slotId, std::string netStatus, std::string adId,
                   std::string p) override;
    void BCacheSucc(SlotIdType slotId, std::string adId, std::string p) override;
    void BCacheFailed(SlotIdType slotId, std::string netStatus, std::string adId,
                      std::string p) override;

    void Update() override;

    // Runs `action` exactly once: at once when the level skips the interstitial or there is
    // nothing to ask, otherwise when the interstitial slot reports its end.
    void interaction_Show(std::function<void()> action);
    // true once the reward was earned, false when nothing could be shown; no call without a slot.
    void reward_Show(std::function<void(bool)> action);
    // The store-review sequence, run by the caller on its own behaviour.
    gd::Routine OpenReview();
    void AnalyticsLogEvent(const std::string& name, const Parameters& parameters) override;
    using IAnalytics::AnalyticsLogEvent;

    // The start-up sequence after the analytics check answered available.
    gd::Routine Initialize();
    // Starts the advertising SDK (and, on Android, the configuration SDK).
    void MobileInIt();
    // Creates the slots of the current configuration and shows the banner.
    void InItAd();
    // Brings the slots in step with a new configuration.
    void UpdateAd();
    void banner_Show();
    // Each document the configuration SDK delivers.
    void OnConfig(const std::string& text);

  private:
    // The game scene without the services that failed to start; `why` goes to the log.
    void OpenWithoutAdverts(const std::string& why);
    void LoadGameScene();
    // Logs "<name>-> key:value key:value ..." and sends the event with the same pairs.
    void Report(const char* name, const Parameters& parameters);
    int Level() const;

    // Posted callbacks reach this component only while it lives.
    std::shared_ptr<GoogleMobileorFirebaseComponent*> self_;
};

}  // namespace LW
