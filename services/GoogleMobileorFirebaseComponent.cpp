/*
 * Brings up analytics, adverts and delivered configuration, opens the game scene, and receives the
 * advert slots' events. InIt checks analytics and starts Initialize, which reads the packaged
 * configuration, begins the advert SDK and asks for a recommendation before the scene loads.
 * InItAd builds the slots from root; from then on OnConfig replaces root and UpdateAd carries the
 * change into the slots. Update drives polling and slot ticks behind IsUpdateConfig and
 * IsUpdateAd, so neither runs before its side is ready. Slot events pass through Report into the
 * log and, while IsFireBase holds, analytics.
 */
#include "services/GoogleMobileorFirebaseComponent.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "data/DataComponent.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/core/GameEntity.h"
#include "framework/scene/SceneComponent.h"
#include "framework/util/Util.h"
#include "platform/ads/MobileAds.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/ContentPaths.h"
#include "platform/device/Settings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/javabridge/JavaBridge.h"
#include "platform/net/WebRequest.h"
#include "platform/review/Review.h"
#include "services/AutoBannerViewCom.h"
#include "services/BannerViewCom.h"
#include "services/Config.h"
#include "services/ConfigJson.h"
#include "services/FeaRules.h"
#include "services/InterstitialAdCom.h"
#include "services/MobileComponent.h"
#include "services/RewardedAdCom.h"
#include "services/ServiceSettings.h"

namespace LW {

GD_REGISTER_TYPE(LW::GoogleMobileorFirebaseComponent, LW::BaseComponent, LW::IAdEvent, LW::IUpdate);

namespace {

// The packaged data folder: where config.json is among the content folders, else the authored
// one (the read then fails and says which file it wanted).
std::string PackagedFolder() {
    namespace fs = std::filesystem;
    // With an error code passed in, a failing absolute() returns an empty path instead of
    // throwing.
    std::error_code ec;
    if (auto file = gd::ContentPaths::Resolve("packaged/config.json")) {
        fs::path folder = fs::absolute(fs::path(*file).parent_path(), ec);
        return folder.lexically_normal().string();
    }
    fs::path folder = fs::absolute(fs::path(gd::ContentPaths::authoredRoot()) / "packaged", ec);
    return folder.lexically_normal().string();
}

std::string RemoveBom(std::string text) {
    static const std::string bom = "\xEF\xBB\xBF";
    // The search resumes at the place just erased, so marks standing side by side all go: of two
    // in a row, the second slides to the same position and is found next.
    for (auto at = text.find(bom); at != std::string::npos; at = text.find(bom, at))
        text.erase(at, bom.size());
    return text;
}

// The start of `text` for the log, cut at a character boundary, with its full size when cut.
std::string Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // UTF-8 continuation bytes have the form 10xxxxxx; stepping back over them lands on a lead
    // byte. With "ab" followed by a three-byte character and a limit of 4, the cut moves from 4 to
    // 2 and the whole character is left out. Reading text[cut] is in range because the text is
    // longer than the limit.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) +
           " bytes in all)";
}

}  // namespace

GoogleMobileorFirebaseComponent::GoogleMobileorFirebaseComponent()
    : url(PackagedFolder() + "/config.json"),
      self_(std::make_shared<GoogleMobileorFirebaseComponent*>(this)) {}

GoogleMobileorFirebaseComponent::~GoogleMobileorFirebaseComponent() {
    *self_ = nullptr;
    // The slots may outlive this component in their process-wide registry (whose own end at
    // exit may come first, so it is not touched here): they stop reporting to it.
    for (BaseMobile* slot :
         {static_cast<BaseMobile*>(bannerad.get()), static_cast<BaseMobile*>(autobannerad.get()),
          static_cast<BaseMobile*>(rewarded.get()), static_cast<BaseMobile*>(interstitial.get())})
        if (slot && slot->adEvent() == this) slot->adEvent(nullptr);
}

// Only the Available status leads to Initialize; any other opens the scene at once, with no
// configuration read and no recommendation asked for. The callback holds a weak pointer, so an
// answer that comes after this component is gone does nothing.
void GoogleMobileorFirebaseComponent::InIt() {
    std::weak_ptr<GoogleMobileorFirebaseComponent*> weak = self_;
    gd::Analytics::Backend().CheckAndFixDependenciesAsync([weak](gd::DependencyStatus status) {
        auto self = weak.lock();
        if (!self || !*self) return;
        GoogleMobileorFirebaseComponent& me = **self;
        gd::Debug::Log(std::string("analytics dependency status: ") + gd::ToString(status));
        if (status != gd::DependencyStatus::Available) {
            me.OpenWithoutAdverts(std::string("analytics unavailable (") + gd::ToString(status) +
                                  ")");
            return;
        }
        // Set before the coroutine starts, because AnalyticsLogEvent forwards events to the
        // backend only while this is true.
        me.IsFireBase = true;
        CoroutineHelper::StartCoroutine(me.Initialize());
    });
}

void GoogleMobileorFirebaseComponent::End() {
    // The analytics backends hold nothing that needs shutting down; events simply stop.
    IsFireBase = false;
    IsUpdateConfig = false;
    IsUpdateAd = false;
    // Destroying config releases its listener and makes deliveries still queued drop out, so
    // OnConfig is not reached from it again.
    config.reset();
}

void GoogleMobileorFirebaseComponent::OpenWithoutAdverts(const std::string& why) {
    gd::Debug::LogError(why + "; the game opens without adverts");
    LoadGameScene();
}

void GoogleMobileorFirebaseComponent::LoadGameScene() {
    if (auto* scene = GameEntity::Scene()) scene->LoadScene(SceneType::ST_GAME, nullptr);
}

// Waits twice, for the packaged file and then for the recommendation, and loads the scene last
// whichever of them failed. The advert SDK is started between the two, so it can initialise while
// the request is in flight. The request has a timeout because the scene waits for its end. The
// coroutine uses members after each wait, so the component has to live until it finishes.
gd::Routine GoogleMobileorFirebaseComponent::Initialize() {
    gd::Debug::Log(std::to_string(gd::Time::time()));
    auto read = gd::WebRequest::Get(url);
    read->allowFiles(true);  // the game's own packaged file
    read->Send();
    co_await gd::WaitForOperation{read};
    std::string why;
    if (read->succeeded()) {
        // The text is kept beside the parsed root because MobileInIt passes it, without byte order
        // marks, to the configuration SDK as its starting document.
        configData = RemoveBom(read->text());
        gd::Debug::Log(*configData);
        std::string error;
        // root stays null when the parse fails, and the test below relies on that to choose
        // between starting adverts and logging why.
        root = ConfigJson::ParseRootObject(*configData, &error);
        if (!root) why = "packaged configuration " + url + " does not parse: " + error;
    } else {
        why = "packaged configuration " + url + " unreadable: " + read->error();
    }

    if (root) {
        MobileInIt();
    } else {
        // Nothing to build slots from: no adverts this run, but the game still opens.
        gd::Debug::LogError(why + "; the game opens without adverts");
    }

    const std::string body = ConfigJson::Serialize(ConfigJson::ProductSpread());
    gd::Debug::Log(body);
    auto post = gd::WebRequest::Post(ServiceSettings::RecommendBaseUrl() + kRecommendPath, body,
                                     {{"Content-Type", " application/json;charset=utf-8"}});
    post->timeoutSeconds(
        gd::Settings::GetNumber("recommend_timeout_seconds", kRecommendTimeoutSeconds));
    post->Send();
    co_await gd::WaitForOperation{post};
    if (post->succeeded()) {
        gd::Debug::Log(post->text());
        // An empty body leaves screenData as it was, while an unusable answer sets it to null; in
        // both cases the scene still opens.
        if (!post->text().empty()) {
            std::string error;
            screenData = ConfigJson::ParseRecommendation(post->text(), &error);
            if (!screenData) gd::Debug::Log("recommendation unusable: " + error);
        }
    } else {
        gd::Debug::Log(post->error());
    }
    LoadGameScene();
}

// Called only once root has been parsed. Advert start-up and configuration delivery run
// independently from here, so a delivered document may replace root before InItAd reads it.
void GoogleMobileorFirebaseComponent::MobileInIt() {
    std::weak_ptr<GoogleMobileorFirebaseComponent*> weak = self_;
    gd::MobileAds::Initialize([weak] {
        // The SDK answers on a thread of its own.
        gd::MainThread::Post([weak] {
            // Checked after the hop to the main thread, since the component may be destroyed while
            // the post is waiting in the queue.
            auto self = weak.lock();
            if (!self || !*self) return;
            (*self)->InItAd();
            gd::Debug::Log("广告SDK初始化成功!");
        });
    });
    if (gd::JavaBridge::IsAndroid()) {
        config = std::make_unique<Config>();
        config->Init(configData.value_or(""), "0", VesionNumber);
        // Installed before GetConfig, the call that hands the listener to the SDK, so no delivery
        // can find the callback empty. Capturing plain this works because the component owns
        // config, and config drops deliveries that arrive after its own end.
        config->callback = [this](std::string text) { OnConfig(text); };
        config->UpdateConfig();
        config->GetConfig();
        IsUpdateConfig = true;
    }
}

// Builds the slots from whatever root holds when the advert SDK is ready, which on Android may
// already be a delivered document. Without an "ad" section IsUpdateAd stays false, so neither slot
// ticks nor UpdateAd run.
void GoogleMobileorFirebaseComponent::InItAd() {
    gd::Debug::Log("广告SDK初始化!");
    if (!root || !root->ad) {
        gd::Debug::LogError("configuration has no \"ad\" section: no advert slots");
        return;
    }
    const Ad& ad = *root->ad;
    // One kind of banner slot is made, never both: a bannerMode other than 0 picks the automatic
    // one, while 0 or a missing "fea" section picks the plain one.
    if (root->fea && root->fea->bannerMode != 0)
        autobannerad = MobileComponent::AddComponent<AutoBannerViewCom>(ad.autobanner, this);
    else
        bannerad = MobileComponent::AddComponent<BannerViewCom>(ad.banner, this);
    rewarded = MobileComponent::AddComponent<RewardedAdCom>(ad.reward, this);
    interstitial = MobileComponent::AddComponent<InterstitialAdCom>(ad.interaction, this);
    // Raised only after the slots exist, as it lets Update tick them and OnConfig refresh them.
    IsUpdateAd = true;
    banner_Show();
}

// Takes a delivered document in steps that each leave the current root alone on failure: size
// first, so an oversized text is neither copied nor parsed, then the parse, then the swap. The log
// gets an excerpt because both the text and the error can be long.
void GoogleMobileorFirebaseComponent::OnConfig(const std::string& text) {
    gd::Debug::Log("----------------------" + Excerpt(text, kLogExcerpt));
    if (text.size() > kConfigTextLimit) {
        gd::Debug::LogError("delivered configuration of " + std::to_string(text.size()) +
                            " bytes is over the limit of " + std::to_string(kConfigTextLimit) +
                            ", the current one stays");
        return;
    }
    std::string error;
    auto next = ConfigJson::ParseRootObject(RemoveBom(text), &error);
    if (!next) {
        gd::Debug::LogError("delivered configuration does not parse, the current one stays: " +
                            Excerpt(error, kLogExcerpt));
        return;
    }
    root = std::move(next);
    // Before InItAd has run there is nothing to refresh; storing root is enough, since InItAd
    // reads it later.
    if (IsUpdateAd) UpdateAd();
}

// Brings existing slots in line with root, switching the banner kind when bannerMode changed.
// Going from 0 to 1, the plain slot leaves the registry, is disposed and released, and only then
// is the automatic one added, so the two never coexist. If the kind is unchanged, the slot is kept
// and given its new section. A document without "ad" changes no slot.
void GoogleMobileorFirebaseComponent::UpdateAd() {
    if (!root || !root->ad) return;
    const Ad& ad = *root->ad;
    if (root->fea && root->fea->bannerMode != 0) {
        if (bannerad) {
            MobileComponent::RemoveComponent<BannerViewCom>();
            bannerad->Dispose();
            bannerad.reset();
        }
        if (autobannerad)
            autobannerad->UpdateData(ad.autobanner);
        else
            autobannerad = MobileComponent::AddComponent<AutoBannerViewCom>(ad.autobanner, this);
    } else {
        if (autobannerad) {
            MobileComponent::RemoveComponent<AutoBannerViewCom>();
            autobannerad->Dispose();
            autobannerad.reset();
        }
        if (bannerad)
            bannerad->UpdateData(ad.banner);
        else
            bannerad = MobileComponent::AddComponent<BannerViewCom>(ad.banner, this);
    }
    // These two do not depend on a mode, so they are updated in place and not created here; InItAd
    // makes them.
    if (rewarded) rewarded->UpdateData(ad.reward);
    if (interstitial) interstitial->UpdateData(ad.interaction);
}

void GoogleMobileorFirebaseComponent::Update() {
    if (IsUpdateConfig) {
        TimeUpdateConfig += gd::Time::deltaTime();
        if (TimeUpdateConfig >= kConfigPollSeconds) {
            if (config) {
                config->UpdateConfig();
                config->GetConfig();
            }
            // Set to zero, not reduced by the interval, so time beyond the threshold is discarded:
            // the next wait is counted from the frame that polled, and one long frame causes one
            // poll, not several.
            TimeUpdateConfig = 0;
        }
    }
    if (IsUpdateAd) MobileComponent::OnUpdate();
}

// Picks the slot from the mode in root, not from whichever slot exists; if the slot for that mode
// is absent, nothing is shown.
void GoogleMobileorFirebaseComponent::banner_Show() {
    if (!bannerad && !autobannerad) return;
    const bool autoMode = root && root->fea && root->fea->bannerMode != 0;
    BaseMobile* slot = autoMode ? static_cast<BaseMobile*>(autobannerad.get())
                                : static_cast<BaseMobile*>(bannerad.get());
    if (slot) slot->ShowAd(nullptr);
}

// Without a data component the level is 0, whose ordinal is also 0, so it matches only an
// interactionLoca entry of 0 or a reviewLevel of -1.
int GoogleMobileorFirebaseComponent::Level() const {
    auto* data = GameEntity::Data();
    return data ? data->ChangeLevel() : 0;
}

// Calls action at once when there is no root, the level is on the skip list or no interstitial
// slot exists; otherwise the slot's callback calls it, whatever the outcome, so the caller
// continues even if no advert appeared. With interactionLoca holding 3 and 7, level 20007 has
// ordinal 7 and skips the advert, while 20005 goes on to the slot.
void GoogleMobileorFirebaseComponent::interaction_Show(std::function<void()> action) {
    if (!root) {
        if (action) action();
        return;
    }
    const Fea* fea = root->fea.get();
    if (fea && fea->interactionLoca && !fea->interactionLoca->empty()) {
        if (FeaRules::SkipsInteraction(fea, Level())) {
            if (action) action();
            return;
        }
        gd::Debug::Log("显示广告");
    }
    if (interstitial) {
        interstitial->ShowAd([action](bool) {
            if (action) action();
        });
    } else if (action) {
        action();
    }
}

void GoogleMobileorFirebaseComponent::reward_Show(std::function<void(bool)> action) {
    if (rewarded) rewarded->ShowAd(std::move(action));
}

// Runs the store review in two stages, since the launch needs the info object the request
// produces. Root and level are read before the first wait, so a configuration swapped in meanwhile
// does not affect a review already begun.
gd::Routine GoogleMobileorFirebaseComponent::OpenReview() {
    if (!root) co_return;
    if (!FeaRules::AsksReview(root->fea.get(), Level())) co_return;
    gd::Debug::Log("应用评价");
    auto backend = gd::Review::Backend();
    auto request = backend->RequestReviewFlow();
    co_await gd::WaitForOperation{request};
    // A request may end without an error code and still carry no info; both are tested because the
    // launch dereferences info.
    if (request->error != 0 || !request->info) {
        gd::Debug::Log("requestFlowOperation:" + std::to_string(request->error));
        co_return;
    }
    auto launch = backend->LaunchReviewFlow(*request->info);
    co_await gd::WaitForOperation{launch};
    if (launch->error != 0)
        gd::Debug::Log("launchFlowOperation:" + std::to_string(launch->error));
    else
        gd::Debug::Log("open review over !");
}

// The name is logged even when IsFireBase is false, so after End events still show in the log but
// no longer reach the backend.
void GoogleMobileorFirebaseComponent::AnalyticsLogEvent(const std::string& name,
                                                        const Parameters& parameters) {
    gd::Debug::Log(std::string(gd::Analytics::kShortName) + "->" + name);
    if (IsFireBase) gd::Analytics::Backend().LogEvent(name, parameters);
}

// Builds one log line from the pairs in the order given, such as "BCacheSucc-> slotId:S adId:A
// p:P", then passes the same pairs on. AnalyticsLogEvent logs the name again, so a reported event
// leaves two lines.
void GoogleMobileorFirebaseComponent::Report(const char* name, const Parameters& parameters) {
    std::string line = std::string(name) + "->";
    for (const auto& [key, value] : parameters) line += " " + key + ":" + value;
    gd::Debug::Log(line);
    AnalyticsLogEvent(name, parameters);
}

void GoogleMobileorFirebaseComponent::BAdReq(SlotIdType slotId, std::string netStatus) {
    Report("BAdReq", {{"slotId", ToString(slotId)}, {"netStatus", netStatus}});
}

void GoogleMobileorFirebaseComponent::BAdImp(SlotIdType slotId, std::string adId,
                                             std::string isCache, std::string p,
                                             std::string reqTimeDiff) {
    // A full-screen advert came up: the coming absence is the advert's.
    if (slotId != SlotIdType::Banner) Utils::AdPause(true);
    Report("BAdImp", {{"slotId", ToString(slotId)},
                      {"adId", adId},
                      {"isCache", isCache},
                      {"p", p},
                      {"reqTimeDiff", reqTimeDiff}});
}

// Banners alone set the pause here, because for the other slots BAdImp already set it when the
// advert came up.
void GoogleMobileorFirebaseComponent::BAdClick(SlotIdType slotId, std::string adId,
                                               std::string isCache, std::string p) {
    // A tapped banner leaves the game.
    if (slotId == SlotIdType::Banner) Utils::AdPause(true);
    Report("BAdClick",
           {{"slotId", ToString(slotId)}, {"adId", adId}, {"isCache", isCache}, {"p", p}});
}

// errorCode is text because its sources differ: FullScreenSlot sends "e0" when it has no advert to
// show and the SDK's number, turned into text, when showing fails.
void GoogleMobileorFirebaseComponent::BAdError(SlotIdType slotId, std::string netStatus,
                                               std::string errorCode, std::string errorMsg) {
    Report("BAdError", {{"slotId", ToString(slotId)},
                        {"netStatus", netStatus},
                        {"errorCode", errorCode},
                        {"errorMsg", errorMsg}});
}

// Counts single load attempts, fail-over included, whereas BCacheReq counts whole top-ups. If a
// full-screen slot's first placement fails and the second loads, the sequence is BCacheReq,
// BPlaceReq, BPlaceError, BPlaceReq, BPlaceLoad, BCacheSucc.
void GoogleMobileorFirebaseComponent::BPlaceReq(SlotIdType slotId, std::string netStatus,
                                                std::string reqMode, std::string adId,
                                                std::string p) {
    Report("BPlaceReq", {{"slotId", ToString(slotId)},
                         {"netStatus", netStatus},
                         {"reqMode", reqMode},
                         {"adId", adId},
                         {"p", p}});
}

void GoogleMobileorFirebaseComponent::BPlaceLoad(SlotIdType slotId, std::string isCache,
                                                 std::string reqMode, std::string adId,
                                                 std::string p) {
    Report("BPlaceLoad", {{"slotId", ToString(slotId)},
                          {"isCache", isCache},
                          {"reqMode", reqMode},
                          {"adId", adId},
                          {"p", p}});
}

// FullScreenSlot reports this before it picks the next placement, and adId is the one whose load
// failed, not the one tried next.
void GoogleMobileorFirebaseComponent::BPlaceError(SlotIdType slotId, std::string isCache,
                                                  std::string reqMode, std::string adId,
                                                  std::string p, std::string errorCode,
                                                  std::string errorMsg, std::string netStatus) {
    Report("BPlaceError", {{"slotId", ToString(slotId)},
                           {"isCache", isCache},
                           {"reqMode", reqMode},
                           {"adId", adId},
                           {"p", p},
                           {"errorCode", errorCode},
                           {"errorMsg", errorMsg},
                           {"netStatus", netStatus}});
}

void GoogleMobileorFirebaseComponent::BCacheReq(SlotIdType slotId, std::string netStatus,
                                                std::string adId, std::string p) {
    Report("BCacheReq",
           {{"slotId", ToString(slotId)}, {"adId", adId}, {"p", p}, {"netStatus", netStatus}});
}

void GoogleMobileorFirebaseComponent::BCacheSucc(SlotIdType slotId, std::string adId,
                                                 std::string p) {
    Report("BCacheSucc", {{"slotId", ToString(slotId)}, {"adId", adId}, {"p", p}});
}

// Closes a top-up that produced nothing. In FullScreenSlot it follows the last BPlaceError, once
// no placement is left to try, so failures that are followed by another attempt do not raise it;
// adId is the last placement that failed.
void GoogleMobileorFirebaseComponent::BCacheFailed(SlotIdType slotId, std::string netStatus,
                                                   std::string adId, std::string p) {
    Report("BCacheFailed",
           {{"slotId", ToString(slotId)}, {"adId", adId}, {"p", p}, {"netStatus", netStatus}});
}

}  // namespace LW
