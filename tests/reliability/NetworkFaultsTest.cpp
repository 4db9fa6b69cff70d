// The game against a network that lets it down: no network at all, no service, and a
// recommendation service on loopback (a real HTTP server) that answers late, wrongly or hugely.
// Every case runs the real start-up and then the bot plays a battle to its result: the game must
// open without the promotion list, never wait past the request's time limit, keep a huge answer
// to a bounded size, and advance and save the level.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/net/WebRequest.h"
#include "reliability/GameRun.h"

namespace gdtest {
namespace {

using Respond = std::function<void(httplib::Response&)>;

// Seconds the game gives the recommendation request in these tests.
constexpr double kTimeout = 1;

std::string GoodAnswer() {
    const nlohmann::json list = {{"data",
                                  {{{"url", "http://127.0.0.1:1/a.png"},
                                    {"jump", "https://a.example/"},
                                    {"packageName", "com.a"}},
                                   {{"url", "http://127.0.0.1:1/b.png"},
                                    {"jump", "https://b.example/"},
                                    {"packageName", "com.b"}}}}};
    const nlohmann::json doc = {{"errorCode", 0},
                                {"result", {{"result", {{"dataJson", list.dump()}}}}}};
    return doc.dump();
}

std::string WithDataJson(const std::string& dataJson) {
    const nlohmann::json doc = {{"errorCode", "0"},
                                {"result", {{"result", {{"dataJson", dataJson}}}}}};
    return doc.dump();
}

struct Fault {
    const char* name;
    // What the service does with the request; none: the service is down.
    std::function<void(httplib::Response&)> respond;
    // The game's log says so (empty: nothing particular).
    std::string logged;
    bool offline = false;
    bool filled = false;  // the promotion list comes through
    // The answer streams on without end or bound: check the memory it took (the service itself
    // holds little at a time).
    bool large = false;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

void Text(httplib::Response& res, const std::string& body, int status = 200) {
    res.status = status;
    res.set_content(body, "application/json");
}

// The service takes its time (it is a process of its own, ended with the test).
void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Streams `block` again and again, `pause` apart, until the client goes. Sent as it is (the
// server would compress JSON for a client that accepts it, as this one does).
void Stream(httplib::Response& res, std::string block, std::chrono::milliseconds pause) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [block, pause](std::size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(pause);
                                         return sink.write(block.data(), block.size());
                                     });
}

const std::vector<Fault>& Faults() {
    const std::size_t MiB = 1u << 20;
    static const std::vector<Fault> faults = {
        {"AGoodAnswer", [](auto& res) { Text(res, GoodAnswer()); }, "", false, true},
        {"NoNetworkAtAll", [](auto& res) { Text(res, GoodAnswer()); }, "offline: no network", true},
        {"NoServiceListening", nullptr, "Couldn't connect to server"},
        {"AnswersJustAfterTheTimeLimit",
         [](auto& res) {
             Wait(kTimeout + 0.5);
             Text(res, GoodAnswer());
         },
         "timed out"},
        {"HoldsTheRequestForAMinute",
         [](auto& res) {
             Wait(60);
             Text(res, GoodAnswer());
         },
         "timed out"},
        {"TricklesOneByteAtATimeForever",
         [](auto& res) { Stream(res, " ", std::chrono::milliseconds(100)); }, "timed out"},
        {"Status500", [](auto& res) { Text(res, GoodAnswer(), 500); }, "HTTP 500"},
        {"Status404", [](auto& res) { Text(res, GoodAnswer(), 404); }, "HTTP 404"},
        {"EmptyAnswer", [](auto& res) { res.status = 204; }, ""},
        {"NotJson", [](auto& res) { Text(res, "<html>busy</html>"); },
         "recommendation unusable: the answer is not JSON"},
        {"TruncatedJson",
         [](auto& res) {
             const std::string good = GoodAnswer();
             Text(res, good.substr(0, good.size() / 2));
         },
         "recommendation unusable: the answer is not JSON"},
        {"ATopLevelList", [](auto& res) { Text(res, "[0, {\"errorCode\": 0}]"); },
         "recommendation unusable: the answer has no errorCode"},
        {"AnotherErrorCode",
         [](auto& res) {
             Text(res, "{\"errorCode\": 7, \"result\": {\"result\": {\"dataJson\": \"{}\"}}}");
         },
         "recommendation unusable: errorCode 7"},
        {"NoDataJson", [](auto& res) { Text(res, "{\"errorCode\": 0, \"result\": 5}"); },
         "recommendation unusable: the answer has no result.result.dataJson"},
        {"DataJsonNotJson", [](auto& res) { Text(res, WithDataJson("data: none")); },
         "recommendation unusable: dataJson: not valid JSON"},
        {"AListOfTheWrongShape",
         [](auto& res) { Text(res, WithDataJson("{\"data\": [{\"url\": 5}]}")); },
         "recommendation unusable: dataJson: data[0].url: expected a string"},
        {"AnErrorCodeNestedAHundredThousandDeep",
         [](auto& res) {
             const std::size_t depth = 100000;
             Text(res,
                  "{\"errorCode\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
         },
         "recommendation unusable: the answer nests deeper than"},
        {"ManyMegabytesWithALength",
         [MiB](auto& res) {
             res.set_content(std::string(8 * MiB, ' ') + GoodAnswer(), "application/octet-stream");
         },
         "answer larger than 1 MiB refused"},
        {"ManyMegabytesInChunks",
         [](auto& res) {
             // Eight blocks of a megabyte each, then the good answer: far too late.
             auto sent = std::make_shared<int>(0);
             res.set_chunked_content_provider("application/octet-stream",
                                              [sent](std::size_t, httplib::DataSink& sink) {
                                                  if (++*sent > 8) {
                                                      const std::string tail = GoodAnswer();
                                                      sink.write(tail.data(), tail.size());
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const std::string block(1u << 20, ' ');
                                                  return sink.write(block.data(), block.size());
                                              });
         },
         "answer larger than 1 MiB refused", false, false, true},
        {"ABodyThatNeverEnds",
         [](auto& res) { Stream(res, std::string(64 * 1024, '['), std::chrono::milliseconds(0)); },
         "answer larger than 1 MiB refused", false, false, true},
    };
    return faults;
}

// The service runs in a process of its own, as it would on another machine: what it holds
// while building its answers does not count in the game's memory.
class NetworkFaults : public GameRun, public ::testing::WithParamInterface<Fault> {
  protected:
    NetworkFaults() {
        posts = static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                      PROT_READ | PROT_WRITE,
                                                      MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        new (posts) std::atomic<int>(0);
        if (GetParam().respond) {
            httplib::Server server;
            server.set_keep_alive_max_count(1);
            port = server.bind_to_any_port("127.0.0.1");
            server.Post(LW::GoogleMobileorFirebaseComponent::kRecommendPath,
                        [this](const httplib::Request&, httplib::Response& res) {
                            ++*posts;
                            GetParam().respond(res);
                        });
            const pid_t parent = ::getpid();
            service = ::fork();
            if (service == 0) {
                // Ends with the test program even if that crashes, and holds none of its output
                // pipes open (the test runner waits for those to close).
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent) ::_exit(0);
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
                server.listen_after_bind();
                ::_exit(0);
            }
        } else {
            port = ClosedPort();
        }
        gd::Settings::Merge({{"recommend_base_url", "http://127.0.0.1:" + std::to_string(port)},
                             {"recommend_timeout_seconds", kTimeout}});
        gd::Device::SetOffline(GetParam().offline);
    }
    ~NetworkFaults() override {
        if (service > 0) {
            ::kill(service, SIGKILL);
            ::waitpid(service, nullptr, 0);
        }
        posts->~atomic();
        ::munmap(posts, sizeof(std::atomic<int>));
    }

    // A loopback port that nobody listens on: bound once, then let go.
    static int ClosedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    pid_t service = -1;
    int port = 0;
    std::atomic<int>* posts = nullptr;  // requests the service received, shared with it
};

TEST_P(NetworkFaults, TheGameOpensOnTimeAndABattleIsPlayedAndSaved) {
    const Fault& fault = GetParam();
    // Every placement fills, except that without a network the advertising SDK gets nothing.
    Adverts(1.0);
    const double peakBefore = PeakMiB();
    Launch(20003);
    const double took = StartUp(30);
    ASSERT_TRUE(Logged("Analytics->loadgame")) << "the game scene was never asked for";
    // The start-up waits for nothing longer than the request's own limit (plus the packaged
    // configuration's read and a loaded machine's slack).
    EXPECT_LT(took, kTimeout + 4) << "the start-up took " << took << " s";
    if (fault.large) {
        // The answer was cut off at its bound rather than held whole: the start-up takes some
        // 10-18 MiB here, an unbounded answer 50-80 MiB more within the time limit.
        EXPECT_LT(PeakMiB() - peakBefore, 32) << "peak memory grew by " << PeakMiB() - peakBefore;
    }
    if (!fault.logged.empty()) {
        EXPECT_TRUE(Logged(fault.logged)) << fault.logged;
    }
    EXPECT_EQ(static_cast<bool>(google()->screenData), fault.filled);
    EXPECT_TRUE(google()->root) << "the packaged configuration is read whatever the network does";
    if (fault.offline) {
        EXPECT_EQ(posts->load(), 0);
    }
    EXPECT_EQ(gd::WebClient::pending(), 0) << "a transfer was left behind";

    ExpectPlayable(20003);
    if (fault.offline) {
        // The adverts were asked for, and got nothing, as the events say.
        int asked = 0;
        for (const auto& e : analytics->events) {
            asked += e.name == "BPlaceReq";
            EXPECT_NE(e.name, "BPlaceLoad") << "an advert loaded without a network";
            for (const auto& [key, value] : e.parameters)
                if (key == "netStatus") {
                    EXPECT_EQ(value, "n0") << e.name;
                }
        }
        EXPECT_GT(asked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Recommendation, NetworkFaults, ::testing::ValuesIn(Faults()),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

// The start-up as `gearduel --headless` runs it: frames back to back, nothing in between. The
// recommendation request keeps real time, so the game may see no more time pass while it is
// under way than the service took: a quick answer opens the game at once, a silent service
// holds the loading screen for the request's time limit and no longer (game time included: the
// banner does not refresh thousands of times behind it), and then a battle is played.
struct Pace {
    const char* name;
    double answerAfter;  // seconds the service takes (past kTimeout: it never answers in time)
    bool filled;
};

void PrintTo(const Pace& pace, std::ostream* os) {
    *os << pace.name;
}

class HeadlessPace : public GameRun, public ::testing::WithParamInterface<Pace> {
  protected:
    HeadlessPace() {
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        server.Post(LW::GoogleMobileorFirebaseComponent::kRecommendPath,
                    [this](const httplib::Request&, httplib::Response& res) {
                        std::unique_lock lock(mutex);
                        release.wait_for(lock,
                                         std::chrono::duration<double>(GetParam().answerAfter),
                                         [this] { return released; });
                        Text(res, GoodAnswer());
                    });
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gd::Settings::Merge({{"recommend_base_url", "http://127.0.0.1:" + std::to_string(port)},
                             {"recommend_timeout_seconds", kTimeout}});
    }
    ~HeadlessPace() override {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        server.stop();
        thread.join();
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
};

TEST_P(HeadlessPace, GameTimeKeepsToThePendingRequestAndTheGameGoesOn) {
    Adverts(1.0);
    Launch(20003);
    const auto start = std::chrono::steady_clock::now();
    const auto guard = start + std::chrono::seconds(30);
    while (!Logged("Analytics->loadgame") && std::chrono::steady_clock::now() < guard) Frames(1);
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double game = gd::Time::unscaledTime();
    ASSERT_TRUE(Logged("Analytics->loadgame")) << "the game scene was never asked for";
    EXPECT_EQ(static_cast<bool>(google()->screenData), GetParam().filled);
    // The frames before the request (the analytics check, the packaged configuration) cost no
    // real time to speak of; after it, the game is at most a frame or two ahead of its peer.
    EXPECT_LE(game, real + 0.25) << "the game saw " << game << " s pass in " << real << " s";
    EXPECT_LT(game, std::min(GetParam().answerAfter, kTimeout) + 0.5);
    int impressions = 0;
    for (const auto& e : analytics->events) impressions += e.name == "BAdImp";
    EXPECT_LE(impressions, 1) << "banner impressions behind the loading screen";

    ExpectPlayable(20003);
}

INSTANTIATE_TEST_SUITE_P(Recommendation, HeadlessPace,
                         ::testing::Values(Pace{"AnswersIn50ms", 0.05, true},
                                           Pace{"NeverAnswersInTime", kTimeout + 30, false}),
                         [](const ::testing::TestParamInfo<Pace>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gdtest
