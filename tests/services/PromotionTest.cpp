// The app-open promotion: when the game scene's script shows it, what its buttons open and
// report, and which picture it shows.
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "framework/util/Util.h"
#include "platform/assets/ContentPaths.h"
#include "platform/device/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/GameConfig.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/ServicesFixture.h"
#include "services/UIOpenScreenAdvertisingPanel.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

using ::testing::ElementsAre;
using Panel = LW::UIOpenScreenAdvertisingPanel;

// Starts the game scene with the promotion switched off and turns it on afterwards, so no panel is
// up until a test asks for one. Browser launches are recorded instead of carried out.
class Promotion : public ServicesTest {
  protected:
    Promotion() {
        // The last launcher argument is the address. Returning true tells the caller that a
        // browser started, which keeps the floating prompt for failed links out of the way.
        gd::Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        analytics->answer = true;
        google->IsFireBase = true;
        // The switch is 0 so that the cold start below opens nothing. AdLaunchTime is the shortest
        // absence, in seconds, that brings the panel up, and AdCloseProb 0 lets the close button
        // open the link on a draw of 0 only.
        Configure("\"homeInteractionSwitch\":0,\"AdLaunchTime\":30,\"AdCloseProb\":0");
        LW::GameEntity::Data()->ChangeNoviceGuide(1);  // only the home screen under the panel
        config = gd::GameObject::Create("GameConfig")->AddComponent<LW::GameConfig>();
        Frames(2);  // the cold start, with the promotion off
        // The panel's own buttons are under test. (The home screen's gear icons carry canvases
        // of their own that are drawn and hit over every panel layer, this one included.)
        LW::GameEntity::UI()->Hide<LW::UIPlayerModelInfoPanel>();
        Frames(1);
        fea().homeInteractionSwitch = 1;
    }
    // Both hooks are static and hold references into the fixture or into a test's locals, so they
    // have to be cleared before those go away.
    ~Promotion() override {
        gd::Browser::SetLauncher(nullptr);
        Panel::SetDraw(nullptr);
    }

    // Gives the live configuration, not a copy, so a test can change a switch between two steps.
    // It needs google->root to be loaded.
    LW::Fea& fea() { return *google->root->fea; }
    // Null while the panel is not up, which is how the tests check that it closed.
    Panel* Shown() { return LW::GameEntity::UI()->Get<Panel>(); }
    void Hide() {
        LW::GameEntity::UI()->Hide<Panel>();
        Frames(1);
    }
    // Also false when the panel is not up or has no button of that name.
    bool Active(const char* name) {
        auto* b = Shown() ? Shown()->GetObj<gd::Button>(name) : nullptr;
        return b && b->gameObject()->activeSelf();
    }
    // Leaves the game and comes back `seconds` of real time later (to within a millisecond,
    // never less): the leaving moment the script kept is moved back instead of waiting.
    void Away(double seconds) {
        // The pause has to come first: it stores the real leaving moment, which is then
        // overwritten with an earlier one before the return is signalled.
        host.engine().SendApplicationPause(true);
        const double now = gd::Time::realtimeSinceStartup();
        // Rounding down to 1/1024 s makes the absence a little longer, never shorter. With now at
        // 100.0005 and 30 s away, 70.0005 * 1024 is 71680.512, which floors to 71680 and gives
        // 70.0, an absence of 30.0005 s. Steps of 1/1024 fit a float exactly up to 16384 s, so the
        // cast cannot round the moment up again. Using floor rather than truncation keeps this
        // true when the result is negative, early in a run.
        config->timeInBackground = static_cast<float>(std::floor((now - seconds) * 1024) / 1024);
        host.engine().SendApplicationPause(false);
        Frames(2);
    }
    // Mode 0 is the pop-up and mode 1 the full-screen panel. Their buttons are told apart by name:
    // mode_0 and mode_0_Close against mode_1 and mode_1_Close.
    void Open(int mode) {
        config->AppOpenAd(mode);
        Frames(2);
        ASSERT_TRUE(Shown());
    }
    // Filters by event name because opening the panel reports an event of its own, AppsMoreShow,
    // which must not count as a click.
    std::vector<gd::AnalyticsParameters> Clicks() const {
        std::vector<gd::AnalyticsParameters> out;
        for (const auto& e : analytics->events)
            if (e.name == "AppsIconClick") out.push_back(e.parameters);
        return out;
    }
    // Fills the promotion list with two entries that differ in link and package, so an expected
    // value shows which entry the panel took it from.
    void List() {
        auto list = std::make_shared<LW::OpenScreenData>();
        // The entries sit in an optional, which has to hold a vector before anything can be pushed
        // into it.
        list->data.emplace();
        for (std::string n : {"a", "b"}) {
            auto e = std::make_shared<LW::ScreenData>();
            e->url = "file:///etc/hostname";  // not a web address: never fetched
            e->jump = "https://" + n + ".example/";
            e->packageName = "com." + n;
            list->data->push_back(e);
        }
        google->screenData = list;
    }

    // Borrowed: the component belongs to the game object it was added to.
    LW::GameConfig* config = nullptr;
    // Addresses passed to the launcher, in order. They pile up over several openings unless a test
    // clears them.
    std::vector<std::string> opened;
};

TEST_F(Promotion, ComingBackShowsTheFullScreenPanelAfterLongEnoughAndNotAfterAnAdvert) {
    struct Case {
        const char* name;
        double away;
        int homeSwitch;
        bool advert;
        bool shows;
    };
    // The order matters. With the limit at 30 s, 29.5 s is too short and exactly 30.0 s is enough.
    // The last case repeats the second one straight after the advert case, to show that an advert
    // excuses one absence and not the following one.
    for (Case c :
         {Case{"29.5 s", 29.5, 1, false, false}, Case{"30.0 s", 30.0, 1, false, true},
          Case{"switch 2", 60, 2, false, false}, Case{"after an advert", 60, 1, true, false},
          Case{"the next absence", 30.0, 1, false, true}}) {
        SCOPED_TRACE(c.name);
        fea().homeInteractionSwitch = c.homeSwitch;
        // Sets the mark that says the player left because of an advert; called without an
        // argument, the same function reads it.
        LW::Utils::AdPause(c.advert);
        // Cleared for each case, or the message of an earlier return would satisfy the check
        // below.
        log->Clear();
        Away(c.away);
        EXPECT_TRUE(Logged("进入后台再回到前台用了 "));
        // Coming back uses the mark up, whether or not the panel is shown.
        EXPECT_FALSE(LW::Utils::AdPause());
        EXPECT_EQ(Shown() != nullptr, c.shows);
        if (c.shows) {
            EXPECT_TRUE(Active("mode_1"));
            EXPECT_TRUE(Active("mode_1_Close"));
            EXPECT_FALSE(Active("mode_0"));
            // A panel left open would make the next case see it as its own.
            Hide();
        }
    }
}

TEST_F(Promotion, AnAdvertsImpressionMakesTheNextAbsenceTheAdvertsOwn) {
    google->BAdImp(LW::SlotIdType::Interaction, "X", "c1", "Y", "s0-300");
    // 45 s is well over the 30 s limit, so just the mark left by the interstitial's impression can
    // keep the panel away.
    Away(45);
    EXPECT_FALSE(Shown());
    // A banner's impression sets no mark, and the interstitial's was used up by the first return,
    // so the same 45 s now opens the panel.
    google->BAdImp(LW::SlotIdType::Banner, "X", "c0", "Y", "s0-300");
    Away(45);
    EXPECT_TRUE(Shown());
}

// The close button opens the promotion when the draw (0..100) is not above AdCloseProb.
TEST_F(Promotion, TheCloseButtonOpensThePromotionByTheDraw) {
    struct Case {
        int prob, draw;
        bool opens;
    };
    // Pairs of AdCloseProb and draw, around the limit: 20 against 20 opens and 21 against 20 does
    // not. Since 0 against 0 still opens, a probability of 0 does not switch the link off; -1
    // does, because even the lowest draw is above it.
    for (Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{100, 100, true}, Case{-1, 0, false},
                   Case{20, 20, true}, Case{20, 21, false}}) {
        SCOPED_TRACE(std::to_string(c.prob) + " / " + std::to_string(c.draw));
        fea().AdCloseProb = c.prob;
        Panel::SetDraw([&] { return c.draw; });
        // Links and events of the previous case would otherwise be added to this one's counts.
        opened.clear();
        analytics->events.clear();
        Open(0);
        ASSERT_TRUE(gd::pointer::Tap(host, "mode_0_Close"));
        Frames(1);
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(Logged("关闭弹窗随机数：" + std::to_string(c.draw)));
        // The link and the click report go together: a draw that opens nothing reports nothing
        // either.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(Clicks().size(), c.opens ? 1u : 0u);
    }
}

TEST_F(Promotion, WithoutAListThePictureOpensTheBuiltInLinkAndReportsTheMakersApp) {
    Open(0);
    // Opening the panel is already reported, before anything is tapped.
    EXPECT_THAT(analytics->Names(), ::testing::Contains("AppsMoreShow"));
    // modeBtn is the picture itself, not the layout root around it or the close button.
    ASSERT_TRUE(gd::pointer::Tap(host, Shown()->modeBtn->gameObject()));
    Frames(1);
    EXPECT_FALSE(Shown());
    EXPECT_THAT(opened,
                ElementsAre("http://127.0.0.1:8780/?utm_source=tally58-gp-home&utm_medium=app"
                            "&utm_campaign=tally58-gp-home"));
    // The source is "home" for the pop-up; the full-screen panel reports "splash".
    EXPECT_THAT(Clicks(),
                ElementsAre(gd::AnalyticsParameters{
                    {"packagename", "Quillmere"}, {"source", "home"}, {"netStatus", "n0"}}));
}

// Mode 1 takes entry 1's link but reports entry 0's package; its layout root opens the link and
// stays up, where the pop-up's just closes.
TEST_F(Promotion, FullScreenModeOpensEntryOnesLinkWithEntryZerosPackage) {
    List();
    Open(1);
    auto* image = Shown()->modeBtn->GetComponent<gd::Image>();
    // The list's picture address is a file path, which is refused, so the packaged picture stays.
    EXPECT_EQ(image->sprite(), "Bundle/AppOpenUI/full0.png");
    EXPECT_TRUE(Logged("promotion picture refused (not a web address): file:///etc/hostname"));
    // Calls the layout root's handler directly, so the picture lying on the root cannot take the
    // tap.
    Shown()->GetObj<gd::Button>("mode_1")->onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(Shown());
    // The root opens the link without reporting a click, which is why two opened links below go
    // with a single reported click.
    EXPECT_TRUE(Clicks().empty());
    ASSERT_TRUE(gd::pointer::Tap(host, Shown()->modeBtn->gameObject()));
    Frames(1);
    EXPECT_FALSE(Shown());
    // The first is from the root and the second from the picture; both use entry 1.
    EXPECT_THAT(opened, ElementsAre("https://b.example/", "https://b.example/"));
    EXPECT_THAT(Clicks(),
                ElementsAre(gd::AnalyticsParameters{
                    {"packagename", "com.a"}, {"source", "splash"}, {"netStatus", "n0"}}));

    Open(0);
    Shown()->GetObj<gd::Button>("mode_0")->onClick.Invoke();
    Frames(1);
    EXPECT_FALSE(Shown());
    // Still the two from mode 1: the pop-up's root closes the panel without opening a link.
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(Promotion, OnlyWebAndStoreAddressesReachTheBrowser) {
    struct Case {
        std::string link;
        std::optional<std::string> address;
    };
    // Web addresses pass unchanged, and a store link becomes the store's web page for the same id.
    // Everything else gives no address: a store link whose id holds a character such as ';', a
    // store search, other schemes, an address with a blank in it, and an empty link.
    for (const Case& c :
         std::vector<Case>{{"https://x.example/p?q=1", "https://x.example/p?q=1"},
                           {"http://x.example/", "http://x.example/"},
                           {"market://details?id=com.maker.app",
                            "https://play.google.com/store/apps/details?id=com.maker.app"},
                           {"market://details?id=com.a;reboot", std::nullopt},
                           {"market://search?q=x", std::nullopt},
                           {"file:///etc/passwd", std::nullopt},
                           {"javascript:alert(1)", std::nullopt},
                           {"https://x.example/ --flag", std::nullopt},
                           {"", std::nullopt}}) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(Panel::BrowserAddress(c.link), c.address);
    }
    // The same rule is then checked through the panel: entry 0 supplies the pop-up's link, so a
    // tap on the picture must end in a refusal and not in the launcher.
    List();
    (*google->screenData->data)[0]->jump = "intent://evil";
    Open(0);
    ASSERT_TRUE(gd::pointer::Tap(host, Shown()->modeBtn->gameObject()));
    Frames(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Logged("promotion link refused"));
}

// The downloaded picture replaces the packaged one; a download that is no picture keeps it.
TEST_F(Promotion, ADownloadedPictureReplacesThePackagedOneUnlessItIsUnusable) {
    // The packaged picture's own bytes serve as the good download. The two are told apart by
    // sprite name, which is the download address once the downloaded one is in place.
    auto png = gd::ContentPaths::Resolve("Bundle/AppOpenUI/pop0.png");
    ASSERT_TRUE(png);
    std::ifstream in(*png, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    httplib::Server server;
    // One request per connection, so that stopping the server does not have to wait for an idle
    // connection to time out.
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    server.Get("/good.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes.str(), "image/png");
    });
    server.Get("/bad.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not a picture</html>", "image/png");
    });
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gd::Device::SetOffline(false);
    List();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    for (auto [file, expected] :
         {std::pair<std::string, std::string>{"/good.png", Panel::DownloadAddress(0)},
          {"/bad.png", "Bundle/AppOpenUI/pop0.png"}}) {
        SCOPED_TRACE(file);
        (*google->screenData->data)[0]->url = base + file;
        // The bad picture is recognised by its log message, which must come from this round.
        log->Clear();
        Open(0);
        auto* image = Shown()->modeBtn->GetComponent<gd::Image>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The good picture shows itself; the bad one is known by its log line.
        auto settled = [&] {
            return file == "/good.png" ? image->sprite() == expected : Logged("unusable");
        };
        // Frames have to keep running for the finished download to be taken up, and the short
        // sleep leaves time to the server's thread. The deadline is in real time, so a download
        // that never arrives fails the test instead of hanging it.
        while (!settled() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(settled());
        EXPECT_EQ(image->sprite(), expected);
        Hide();
    }
    // The handlers use this test's locals, and a thread that is still joinable when destroyed ends
    // the program, so the server is stopped and its thread joined before they go out of scope.
    server.stop();
    thread.join();
}

// A picture of another size than its frame (a 300x200 download in the 560x760 pop-up, in the
// full-screen panel) fills the frame as far as its aspect allows, centred in it, and the pop-up's
// close button stays at the picture's top right corner, where the layout put it on the frame's.
TEST_F(Promotion, ADownloadedPictureOfAnotherSizeFitsItsFrameKeepingItsAspect) {
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 200, 80, 40, 255));
    const gdtest::TempDir dir("gd-promotion");
    const std::string file = (dir / "small.png").string();
    ASSERT_EQ(IMG_SavePNG(small, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(small);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    server.Get("/small.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes.str(), "image/png");
    });
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gd::Device::SetOffline(false);
    List();
    // Both entries get the address, so the picture is downloaded whichever entry a mode reads.
    for (auto* e : {(*google->screenData->data)[0].get(), (*google->screenData->data)[1].get()})
        e->url = "http://127.0.0.1:" + std::to_string(port) + "/small.png";
    for (const int mode : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Open(mode);
        auto* picture = gd::RectTransform::Of(Shown()->modeBtn->transform());
        // In the pop-up the picture's own rectangle is the frame, while in the full-screen panel
        // the frame is the layout root around the picture.
        auto* frame =
            mode == 0 ? picture
                      : gd::RectTransform::Of(Shown()->GetObj<gd::Button>("mode_1")->transform());
        // Kept as a value from before the wait, because in mode 0 fitting the picture resizes this
        // very rectangle.
        const gd::Rect framed = frame->worldRect();
        gd::RectTransform* close = gd::RectTransform::Of(
            Shown()->GetObj<gd::Button>("mode_" + std::to_string(mode) + "_Close")->transform());
        const gd::Vector3 closeBefore = close->position();
        // The y axis points up, so the top right corner is the origin plus width and height.
        const gd::Vector3 cornerBefore{framed.x + framed.width, framed.y + framed.height, 0};
        auto* image = Shown()->modeBtn->GetComponent<gd::Image>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (image->sprite() != Panel::DownloadAddress(mode) &&
               std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(image->sprite(), Panel::DownloadAddress(mode));
        Frames(1);
        const gd::Rect r = picture->worldRect();
        // 300 by 200 is an aspect of 1.5. In the 560 by 760 pop-up the width is the tighter limit,
        // 560 / 300 = 1.87 against 760 / 200 = 3.8, so the picture becomes 560 wide and about 373
        // high.
        EXPECT_NEAR(r.width / r.height, 1.5f, 0.01f);
        EXPECT_NEAR(r.width, framed.width, 0.5f) << "as wide as the frame";
        EXPECT_LE(r.height, framed.height + 0.5f);
        EXPECT_NEAR(r.x + r.width / 2, framed.x + framed.width / 2, 0.5f);
        EXPECT_NEAR(r.y + r.height / 2, framed.y + framed.height / 2, 0.5f);
        if (mode == 0) {
            const gd::Vector3 corner{r.x + r.width, r.y + r.height, 0};
            // Compares the button's distance from the corner before and after, not its position.
            // Centred in the pop-up, the picture's top edge drops by (760 - 373) / 2, about 193
            // layout units, and the button has to drop with it.
            const gd::Vector3 from = close->position() - corner, was = closeBefore - cornerBefore;
            EXPECT_NEAR(from.x, was.x, 0.5f);
            EXPECT_NEAR(from.y, was.y, 0.5f);
        } else {
            EXPECT_EQ(close->position(), closeBefore) << "the full screen's close keeps its corner";
        }
        Hide();
    }
    server.stop();
    thread.join();
}

// A link that cannot be opened (no browser to start) shows its address in the floating prompt.
TEST_F(Promotion, ALinkWithoutABrowserShowsItsAddress) {
    // Replaces the fixture's launcher with one that records the address but reports that no
    // browser could be started.
    gd::Browser::SetLauncher([this](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return false;
    });
    List();
    Open(0);
    ASSERT_TRUE(gd::pointer::Tap(host, Shown()->modeBtn->gameObject()));
    Frames(3);
    EXPECT_THAT(opened, ElementsAre("https://a.example/"));
    auto* prompt = LW::GameEntity::UI()->Get<LW::UIGeneralPromptPanel>();
    ASSERT_NE(prompt, nullptr);
    // Collects just the texts that are visible, so the check also proves that the prompt shows
    // nothing besides the address.
    std::vector<std::string> shown;
    for (auto* text : prompt->gameObject()->GetComponentsInChildren<gd::Text>())
        if (text->gameObject()->activeInHierarchy()) shown.push_back(text->text());
    EXPECT_THAT(shown, ElementsAre("https://a.example/"));
}

}  // namespace
}  // namespace gdtest
