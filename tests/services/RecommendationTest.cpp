// The start-up sequence against a real recommendation service on loopback: what the request
// carries, which answers fill the promotion list, and that the game scene is asked for whatever
// the answer.
#include <httplib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "framework/scene/SceneComponent.h"
#include "platform/device/Settings.h"
#include "platform/engine/Engine.h"
#include "services/ServicesFixture.h"

namespace gdtest {
namespace {

class Recommendation : public ServicesTest {
  protected:
    Recommendation() {
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        server.Post("/api/v1/feature/recommend",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        {
                            std::lock_guard lock(mutex);
                            contentType = req.get_header_value("Content-Type");
                            body = req.body;
                            ++posts;
                        }
                        if (stall) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                        res.set_content(answer, "application/json");
                    });
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop that comes before the listening loop has begun is lost, and the join then
        // waits for ever: a test that never calls the service ends that fast on a busy machine.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gd::Settings::Merge({{"recommend_base_url", "http://127.0.0.1:" + std::to_string(port)},
                             {"recommend_timeout_seconds", 1}});
        gd::Device::SetOffline(false);
    }
    ~Recommendation() override {
        server.stop();
        thread.join();
        gd::Settings::Reset();
    }

    // Lets the analytics check answer and runs frames until the game scene is asked for.
    void StartUp() {
        analytics->answer = true;
        google->InIt();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Logged("Analytics->loadgame") && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string contentType, body, answer;
    int posts = 0;
    std::atomic<bool> stall{false};
};

std::string Answer(const std::string& code, const nlohmann::json& list) {
    nlohmann::json doc = {{"errorCode", nlohmann::json::parse(code)},
                          {"result", {{"result", {{"dataJson", list.dump()}}}}}};
    return doc.dump();
}

const nlohmann::json kList = {
    {"data",
     {{{"url", "http://pics/a.png"}, {"jump", "https://a.example/"}, {"packageName", "com.a"}},
      {{"url", "http://pics/b.png"}, {"jump", "https://b.example/"}, {"packageName", "com.b"}}}}};

TEST_F(Recommendation, TheRequestCarriesItsHeaderAndBodyAndAGoodAnswerFillsTheList) {
    for (const char* code : {"0", "\"0\""}) {
        SCOPED_TRACE(code);
        answer = Answer(code, kList);
        google->screenData.reset();
        log->Clear();
        StartUp();
        ASSERT_TRUE(google->screenData);
        ASSERT_EQ(google->screenData->data->size(), 2u);
        EXPECT_EQ(*(*google->screenData->data)[1]->jump, "https://b.example/");
        EXPECT_TRUE(Logged("Analytics->loadgame"));
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(body, "{\"sectionName\":\"Tally58\",\"os\":2}");
    // Sent as " application/json;charset=utf-8"; the leading blank is the header's separator
    // space on the wire, so the server reads the value without it.
    EXPECT_EQ(contentType, "application/json;charset=utf-8");
    EXPECT_TRUE(google->root);  // the packaged configuration was read too
}

TEST_F(Recommendation, UnusableAnswersLeaveNoListAndTheGameStillOpens) {
    struct Case {
        const char* name;
        std::string answer;
        bool stall = false;
    };
    const std::vector<Case> cases = {
        {"error code 1", Answer("1", kList)},
        {"empty object", "{}"},
        {"not JSON", "<html>busy</html>"},
        {"10 MB", std::string(10u << 20, ' ') + Answer("0", kList)},
        {"never answers", Answer("0", kList), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        stall = c.stall;
        google->screenData.reset();
        log->Clear();
        StartUp();
        EXPECT_FALSE(google->screenData);
        EXPECT_TRUE(Logged("Analytics->loadgame"));
    }
}

TEST_F(Recommendation, NoServiceAtAllStillOpensTheGame) {
    server.stop();
    StartUp();
    EXPECT_FALSE(google->screenData);
    EXPECT_TRUE(Logged("Analytics->loadgame"));
}

TEST_F(Recommendation, AnUnreadablePackagedConfigurationOpensTheGameWithoutAdverts) {
    answer = Answer("0", kList);
    google->url = "/nonexistent/packaged/config.json";
    StartUp();
    EXPECT_TRUE(Logged("packaged configuration /nonexistent/packaged/config.json unreadable"));
    EXPECT_TRUE(Logged("the game opens without adverts"));
    EXPECT_FALSE(google->root);
    EXPECT_FALSE(google->interstitial);
    EXPECT_TRUE(Logged("Analytics->loadgame"));
}

TEST_F(Recommendation, AnUnavailableAnalyticsServiceOpensTheGameWithoutAdverts) {
    analytics->status = gd::DependencyStatus::UnavailableUpdating;
    StartUp();
    EXPECT_TRUE(
        Logged("analytics unavailable (UnavailableUpdating); the game opens without adverts"));
    EXPECT_FALSE(google->root);
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(Logged("Analytics->loadgame"));
}

}  // namespace
}  // namespace gdtest
