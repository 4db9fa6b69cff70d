// The configuration SDK gone wild: a document delivered on every frame for a minute of game
// time, every other one malformed (cut short, wrong types, numbers out of range, huge strings,
// not a document at all), while the bot plays a battle. The game keeps the last good document,
// says once per bad delivery why it was refused and no more, keeps its log bounded whatever the
// size of what arrives, and its banner and adverts follow the last good document.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/javabridge/FakeJavaBridge.h"
#include "reliability/GameRun.h"
#include "screens/UIBattleScenePanel.h"
#include "services/BannerViewCom.h"
#include "services/Config.h"
#include "services/InterstitialAdCom.h"
#include "services/RewardedAdCom.h"

namespace gdtest {
namespace {

// A good document whose every placement id ends in `tag`; the banner is replaced every four
// seconds, so the one on screen soon says which document it came from.
std::string Document(const std::string& tag, int closeProb, const std::string& placementTail = "") {
    auto section = [&](const std::string& kind, int duration) {
        return "{\"enable\":true,\"cacheCount\":1,\"network\":[{\"p\":\"sim-" + tag +
               "\",\"w\":1,\"appid\":\"app\",\"duration\":" + std::to_string(duration) +
               ",\"placementid\":\"" + kind + "-" + tag + placementTail + "\"}]}";
    };
    return "{\"ad\":{\"banner\":" + section("banner", 4) +
           ",\"autobanner\":" + section("autobanner", 30) + ",\"reward\":" + section("reward", 20) +
           ",\"interaction\":" + section("interaction", 20) +
           "},\"fea\":{\"interactionLoca\":[30],\"reviewLevel\":2,\"bannerMode\":0,"
           "\"AdLaunchTime\":30,\"AdCloseProb\":" +
           std::to_string(closeProb) + ",\"homeInteractionSwitch\":0}}";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct Bad {
    const char* kind;
    std::string text;
};

std::vector<Bad> Malformed() {
    const std::string good = Document("x", 50);
    const std::string huge(2u << 20, 'h');
    return {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"missing its last brace", good.substr(0, good.size() - 1)},
        {"enable as a number", Replace(good, "\"enable\":true", "\"enable\":1")},
        {"weight as a string", Replace(good, "\"w\":1", "\"w\":\"1\"")},
        {"levels as a string", Replace(good, "[30]", "\"30\"")},
        {"fea as a list", Replace(good, "\"fea\":{", "\"fea\":[{") + "]"},
        {"network as an object", Replace(good, "\"network\":[", "\"network\":{\"0\":[") + "}"},
        {"duration beyond 32 bits", Replace(good, "\"duration\":4", "\"duration\":4294967296")},
        {"close chance below 32 bits",
         Replace(good, "\"AdCloseProb\":50", "\"AdCloseProb\":-99999999999")},
        {"weight with a fraction", Replace(good, "\"w\":1", "\"w\":1.5")},
        {"cache count that overflows a double",
         Replace(good, "\"cacheCount\":1", "\"cacheCount\":1e400")},
        {"a two-megabyte placement id", Replace(good, "banner-x", huge)},
        {"a hundred-kilobyte network label", Replace(good, "sim-x", std::string(100000, 'p'))},
        {"a two-megabyte string cut short", "{\"ad\":\"" + huge},
        {"nested two hundred thousand deep",
         "{\"ad\":" + std::string(200000, '[') + std::string(200000, ']') + "}"},
        {"not UTF-8", Replace(good, "sim-x", "sim-\xff\xfe")},
        {"null", "null"},
        {"a list", "[]"},
        {"nothing", ""},
        {"a byte-order mark alone", "\xEF\xBB\xBF"},
    };
}

class ConfigStorm : public GameRun {
  protected:
    ConfigStorm() {
        // The configuration SDK is there (as on Android); the recommendation service is not.
        gd::JavaBridge::Install(bridge);
        gd::Settings::Merge({{"recommend_base_url", "http://127.0.0.1:1"}});
        Adverts(1.0);
    }
    ~ConfigStorm() override { gd::JavaBridge::Install(nullptr); }

    // What the SDK does: calls the listener from a thread of its own.
    void Deliver(const std::string& text) {
        ASSERT_EQ(bridge->Invoke(LW::Config::kListenerInterface, "onResp", {text}, true), 1);
    }

    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& t : log->Texts()) n += t.find(fragment) != std::string::npos;
        return n;
    }
    std::size_t LoggedBytes() const {
        std::size_t n = 0;
        for (const auto& t : log->Texts()) n += t.size();
        return n;
    }

    // The next delivery of the storm: good documents a and b by turns on even calls, the
    // malformed ones in turn on odd calls.
    void DeliverNext() {
        if ((goods + bads) % 2 == 0) {
            lastGood = good[static_cast<std::size_t>(goods++ % 2)];
            Deliver(lastGood);
        } else {
            Deliver(bad[static_cast<std::size_t>(bads++) % bad.size()].text);
        }
    }
    // The tag of the last good document delivered.
    std::string Tag() const { return lastGood == good[0] ? "a" : "b"; }

    // The last good document is the one in force, and every slot works from it.
    void ExpectTheLastGoodDocumentInForce() {
        ASSERT_TRUE(google()->root);
        EXPECT_EQ(google()->root->fea->AdCloseProb, Tag() == "a" ? 11 : 22);
        EXPECT_EQ(*(*google()->root->ad->interaction->network)[0]->placementid,
                  "interaction-" + Tag());
        ASSERT_TRUE(google()->bannerad);
        ASSERT_TRUE(google()->interstitial);
        ASSERT_TRUE(google()->rewarded);
        EXPECT_EQ(google()->bannerad->adcom, google()->root->ad->banner);
        EXPECT_EQ(google()->interstitial->adcom, google()->root->ad->interaction);
        EXPECT_EQ(google()->rewarded->adcom, google()->root->ad->reward);
    }
    // The banner on screen is the last good document's once its period has come round.
    void ExpectTheBannerOfTheLastGoodDocument() {
        EXPECT_TRUE(Until(
            [&] {
                return simulator->visibleBanners() == std::vector<std::string>{"banner-" + Tag()};
            },
            6));
    }

    std::shared_ptr<gd::FakeJavaBridge> bridge = std::make_shared<gd::FakeJavaBridge>();
    const std::vector<std::string> good = {Document("a", 11), Document("b", 22)};
    const std::vector<Bad> bad = Malformed();
    int goods = 0, bads = 0;
    std::string lastGood;
};

TEST_F(ConfigStorm, AMinuteOfDeliveriesHalfMalformedKeepsTheLastGoodDocumentAndThePlay) {
    Launch(20004);
    StartUp(10);
    ASSERT_TRUE(HomeOpens());
    ASSERT_TRUE(Until([&] { return google()->IsUpdateAd && google()->config; }, 10))
        << "the advert slots and the configuration SDK never started";
    ASSERT_TRUE(Until([&] { return !simulator->visibleBanners().empty(); }, 10));

    const std::size_t bytesBefore = LoggedBytes();
    const int refusedBefore = Count("delivered configuration");

    // The bot plays while the documents pour in: 30 frames a second for a minute.
    bot = std::make_unique<app::Autoplay>(
        host.engine(), app::AutoplaySettings{1, 0.1, 60},
        [this](const std::string& line) { botLines.push_back(line); });
    bool battleDuringStorm = false;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        DeliverNext();
        Frames(1);
        battleDuringStorm |= ui()->Get<LW::UIBattleScenePanel>() != nullptr;
    }
    Frames(1);  // the last delivery reaches the main thread

    // Each malformed delivery was refused with one line saying why, and nothing else flooded:
    // two-megabyte documents are not copied into the log.
    EXPECT_EQ(Count("delivered configuration") - refusedBefore, bads);
    for (const auto& b : bad) EXPECT_TRUE(b.text.size() < 20000 || !Logged(b.text)) << b.kind;
    EXPECT_LT(LoggedBytes() - bytesBefore, 16u << 20) << "the log took every delivery whole";
    ExpectTheLastGoodDocumentInForce();

    // The game went on: the battle was fought during the storm and the bot finishes it.
    EXPECT_TRUE(battleDuringStorm);
    ASSERT_TRUE(BotDone(120)) << (bot->stuck() ? "the bot got stuck" : "no battle ended");
    EXPECT_TRUE(Logged("BAdImp-> slotId:Interaction")) << "the interstitial came up before it";
    EXPECT_EQ(LW::GameEntity::Data()->ChangeLevel(), 20005);
    const auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, 20005);
    ExpectTheBannerOfTheLastGoodDocument();
}

// The SDK delivers from the moment it is started, before the advertising SDK has answered: the
// slots, built later, take the document in force then, and the banner they show follows the
// storm to its last good document.
TEST_F(ConfigStorm, DeliveriesFromTheFirstFrameReachTheSlotsBuiltAfterThem) {
    Launch(20004);
    int beforeSlots = 0;
    for (int frame = 0; frame < 20 * 30; ++frame) {
        if (bridge->liveProxies() > 0) {
            beforeSlots += !google()->IsUpdateAd;
            DeliverNext();
        }
        Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Frames(1);
    EXPECT_GT(beforeSlots, 0) << "every delivery came after the slots";
    EXPECT_GT(bads, 200);
    EXPECT_EQ(Count("delivered configuration"), bads);
    ASSERT_TRUE(HomeOpens());
    ExpectTheLastGoodDocumentInForce();
    ExpectTheBannerOfTheLastGoodDocument();
}

}  // namespace
}  // namespace gdtest
