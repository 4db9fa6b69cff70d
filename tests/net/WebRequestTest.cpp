/*
 * Exercises gd::WebRequest against real sockets on loopback: delivery, size and time limits,
 * redirects, local files, header checks and the loss of an engine. Most tests use a fixture whose
 * HTTP server answers from its own threads, while the test thread steps frames, which is how a
 * request gets to complete. Data the handlers share with the tests goes through one mutex. A few
 * tests speak raw TCP for peers that misbehave, or run without the fixture to control when an
 * engine exists. Waiting loops carry a real-time deadline, so a request that never completes fails
 * its test instead of hanging the run.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/device/Device.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

// A TCP socket on a free loopback port, listening when `backlog` is above 0 (bound only, so that
// nothing answers there, otherwise); -1 when the system refuses. Its port in `port`.
int LoopbackSocket(int backlog, int& port) {
    // Port 0, left by the zeroed address, asks the system for a free one, and getsockname reads
    // back which it chose. The conditions run in order and stop at the first failure, so the later
    // calls never see a bad descriptor. The caller closes the socket it gets.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        (backlog > 0 && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// A real HTTP server on loopback, on a port of its own choosing.
class WebRequests : public EngineTest {
  protected:
    WebRequests() {
        // One request per connection, so that stopping the server never waits on an idle one.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads, so what they record is written under the mutex
            // that the tests take to read it.
            std::lock_guard lock(mutex);
            postedBody = req.body;
            postedType = req.get_header_value("Content-Type");
            postedMarker = req.get_header_value("X-Marker");
            res.set_content("{\"errorCode\":0}", "application/json");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Answers with n bytes, either with their length announced up front or in chunks without
        // one, so that both ways of noticing an oversized answer are covered.
        server.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t n = std::stoul(req.get_param_value("n"));
            if (req.get_param_value("chunked") == "1") {
                // No length announced: the client must stop while reading.
                res.set_chunked_content_provider(
                    "application/octet-stream",
                    [n, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                        // The provider is called again and again until done, with sent kept in the
                        // lambda between calls. For n = 1 MiB + 1 it writes 16 blocks of 65536
                        // bytes and then a single byte.
                        const std::string block(64 * 1024, 'x');
                        if (sent >= n) {
                            sink.done();
                            return true;
                        }
                        const std::size_t k = std::min(block.size(), n - sent);
                        sent += k;
                        return sink.write(block.data(), k);
                    });
            } else {
                res.set_content(std::string(n, 'x'), "application/octet-stream");
            }
        });
        server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // The wait gives up the mutex, so other handlers can go on. It ends after five seconds
            // or when the destructor sets released, whichever is first.
            release.wait_for(lock, std::chrono::seconds(5), [this] { return released; });
            res.set_content("too late", "text/plain");
        });
        server.Get("/slow", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
            res.set_content("slow", "text/plain");
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // The redirect leaves http for a local file, which no request may follow.
            res.set_redirect("file:///etc/hostname");
        });
        server.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        // A few kilobytes on the wire that unpack to 64 MiB.
        server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            // Packed once, at the first request, and reused from then on. The argument true marks
            // the data as the last piece, so the gzip stream is finished.
            static const std::string packed = [] {
                const std::string zeros(64u << 20, '\0');
                std::string out;
                httplib::detail::gzip_compressor gzip;
                gzip.compress(zeros.data(), zeros.size(), true, [&](const char* data, size_t n) {
                    out.append(data, n);
                    return true;
                });
                return out;
            }();
            // Set by hand because the body is already packed; the header is what makes the client
            // unpack it.
            res.set_header("Content-Encoding", "gzip");
            res.set_content(packed, "application/octet-stream");
        });
        // Started after the handlers above are in place. The wait that follows makes sure the
        // server is accepting before a test sends to it, and that the destructor's stop meets a
        // running server.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~WebRequests() override {
        {
            // A handler still waiting in /silent has to be let go first, or stopping could take
            // until its five seconds are over. Setting the flag under the mutex keeps the waiter
            // from missing it between its check and its sleep.
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Frames until the request has completed (or a real-time guard runs out).
    void Await(const std::shared_ptr<gd::WebRequest>& r) {
        // Completion arrives through frames, so sleeping alone would never finish a request; the
        // short sleep gives the server and the transfer real time to progress. The ASSERT at the
        // end leaves this helper only, and the calling test goes on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(r->isDone()) << r->url();
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable release;
    // Guarded by mutex, like the posted values below.
    bool released = false;
    std::string postedBody, postedType, postedMarker;
};

TEST_F(WebRequests, GetDeliversTextOnTheMainThreadInALaterFrame) {
    auto r = gd::WebRequest::Get(Url("/hello"))->Send();
    bool called = false;
    // Attached after Send and still called, because completion waits for a later frame.
    r->OnCompleted([&] { called = true; });
    EXPECT_FALSE(called);  // never inside Send
    Await(r);
    EXPECT_TRUE(called);
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), "hello there");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->error(), "");
    // A completed request no longer counts as pending.
    EXPECT_EQ(gd::WebClient::pending(), 0);
}

TEST_F(WebRequests, PostArrivesWithItsHeaderAndRawBody) {
    // The Content-Type below is sent with a leading space and expected without it: whitespace
    // around a header's value is not part of the value in HTTP.
    const std::string body = R"({"sectionName":"Tally58","os":2})";
    auto r = gd::WebRequest::Post(
                 Url("/echo"), body,
                 {{"Content-Type", " application/json;charset=utf-8"}, {"X-Marker", "m1"}})
                 ->Send();
    Await(r);
    ASSERT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), "{\"errorCode\":0}");
    std::lock_guard lock(mutex);
    EXPECT_EQ(postedBody, body);
    EXPECT_EQ(postedType, "application/json;charset=utf-8");
    EXPECT_EQ(postedMarker, "m1");
}

TEST_F(WebRequests, AnswersAboveTheLimitOfTheirKindAreRefused) {
    struct Case {
        std::size_t size;
        bool chunked;
        gd::WebAnswer kind;
        bool ok;
    };
    // 1048576 bytes. The rows sit around the limits: as text, exactly 1 MiB passes and one byte
    // more is refused. 3 MiB separates the kinds, refused as text but accepted as a picture, and a
    // picture of 4 MiB + 1 byte is refused again.
    const std::size_t MiB = 1u << 20;
    const Case cases[] = {
        {10 * MiB, false, gd::WebAnswer::Text, false},
        {10 * MiB, true, gd::WebAnswer::Text, false},
        {10 * MiB, false, gd::WebAnswer::Picture, false},
        {MiB + 1, true, gd::WebAnswer::Text, false},
        {MiB, true, gd::WebAnswer::Text, true},
        {3 * MiB, false, gd::WebAnswer::Text, false},
        {3 * MiB, true, gd::WebAnswer::Picture, true},
        {4 * MiB + 1, true, gd::WebAnswer::Picture, false},
    };
    for (const auto& c : cases) {
        const std::string path =
            "/sized?n=" + std::to_string(c.size) + "&chunked=" + (c.chunked ? "1" : "0");
        auto r = gd::WebRequest::Get(Url(path), c.kind)->Send();
        Await(r);
        const std::string what = path + (c.kind == gd::WebAnswer::Picture ? " picture" : " text");
        EXPECT_EQ(r->succeeded(), c.ok) << what << ": " << r->error();
        if (c.ok) {
            EXPECT_EQ(r->data().size(), c.size) << what;
        } else {
            // A refused answer leaves no data behind, not even the part that was read before the
            // limit was hit.
            EXPECT_NE(r->error().find("refused"), std::string::npos) << what << ": " << r->error();
            EXPECT_TRUE(r->data().empty()) << what;
        }
    }
}

// The bound holds for what the client unpacks, not for the bytes on the wire.
TEST_F(WebRequests, ACompressedAnswerThatUnpacksBeyondTheLimitIsRefused) {
    // Get without a kind is held to the text limit, as the expected message shows.
    auto r = gd::WebRequest::Get(Url("/bomb"))->Send();
    Await(r);
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error().find("answer larger than 1 MiB refused"), std::string::npos) << r->error();
    EXPECT_TRUE(r->data().empty());
}

// A peer that sends header lines without end: libcurl's own bound (300 KB of headers) ends the
// transfer at once.
TEST_F(WebRequests, EndlessHeadersFailTheRequest) {
    int peerPort = 0;
    const int listener = LoopbackSocket(1, peerPort);
    ASSERT_GE(listener, 0);
    std::atomic<long long> sent{0};
    std::thread peer([&] {
        // Waits for the one connection this peer serves. Its request is read once and ignored.
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) return;
        char request[4096];
        (void)::recv(fd, request, sizeof request, 0);
        const std::string status = "HTTP/1.1 200 OK\r\n";
        // Each line is 7 + 1000 + 2 = 1009 bytes, so around 300 of them reach the client's bound,
        // far below the 64 MiB at which the peer would stop by itself.
        const std::string line = "X-Pad: " + std::string(1000, 'a') + "\r\n";
        (void)::send(fd, status.data(), status.size(), MSG_NOSIGNAL);
        // Up to 64 MiB of headers, until the client hangs up.
        while (sent < (64ll << 20)) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error result. Without it
            // the expected hang-up would raise SIGPIPE and end the whole test program.
            const ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n;
        }
        ::close(fd);
    });
    auto r = gd::WebRequest::Get("http://127.0.0.1:" + std::to_string(peerPort) + "/");
    // Twice the time allowed at the end of the test, so a request ended by its time limit would
    // not pass.
    r->timeoutSeconds(2);
    const auto start = std::chrono::steady_clock::now();
    r->Send();
    Await(r);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    // Shutting the listener down first wakes an accept that is still waiting. If the client had
    // never connected, join would otherwise block.
    peer.join();
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error().find("Too large response headers"), std::string::npos) << r->error();
    EXPECT_LT(took, 1.0) << "cut off by the bound, not by the time limit";
}

TEST_F(WebRequests, AServerThatNeverAnswersTimesOut) {
    auto r = gd::WebRequest::Get(Url("/silent"));
    // Far less than the five seconds /silent holds its answer. The upper bound of 3 seconds below
    // also lies under those five, so the request has to end by its own limit.
    r->timeoutSeconds(0.3);
    const auto start = std::chrono::steady_clock::now();
    r->Send();
    Await(r);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    EXPECT_LT(took, 3.0);
}

// Frames run back to back, as a headless run steps them. Whatever the peer does, the game
// sees no more time pass than the peer did (give or take a frame), and without a transfer the
// virtual clock runs as fast as frames can be made.
TEST_F(WebRequests, TheVirtualClockDoesNotRunPastAPendingTransfer) {
    // The length of one virtual frame in seconds, used as the tolerance in the comparisons below.
    const double frame = 1.0 / 30;
    struct Case {
        std::string path;
        double timeout;
        double peerSeconds;  // when the answer (or the time limit) comes, in real time
        bool ok;
    };
    const Case cases[] = {
        {"/slow?ms=50", 10, 0.05, true},
        {"/slow?ms=400", 10, 0.4, true},
        {"/silent", 0.5, 0.5, false},
    };
    for (const auto& c : cases) {
        auto r = gd::WebRequest::Get(Url(c.path));
        r->timeoutSeconds(c.timeout);
        // Game time and real time are both read just before Send, so the two spans cover the same
        // transfer.
        const double startGame = gd::Time::unscaledTime();
        const auto start = std::chrono::steady_clock::now();
        r->Send();
        const auto deadline = start + std::chrono::seconds(15);
        while (!r->isDone() && std::chrono::steady_clock::now() < deadline) Frames(1);
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double game = gd::Time::unscaledTime() - startGame;
        ASSERT_TRUE(r->isDone()) << c.path;
        EXPECT_EQ(r->succeeded(), c.ok) << c.path << ": " << r->error();
        // For the 400 ms answer, game time has to be at least 0.4 - 0.033 = 0.367 s and below 0.9
        // s, and at most two frames, about 0.067 s, ahead of the real time measured. The lower
        // bound shows that the clock did advance while waiting.
        EXPECT_LE(game, real + 2 * frame) << c.path << ": the game saw " << game << " s pass";
        EXPECT_GE(game, c.peerSeconds - frame) << c.path;
        EXPECT_LT(game, c.peerSeconds + 0.5) << c.path;
    }
    const auto start = std::chrono::steady_clock::now();
    // No transfer is pending here, so these 300 frames of 1/30 s have to take less than two real
    // seconds.
    Frames(300);  // ten seconds of game time
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(WebRequests, FailuresCarryAnErrorText) {
    // A port that nobody listens on: bind one without listening, then let it go.
    int closedPort = 0;
    {
        const int fd = LoopbackSocket(0, closedPort);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    struct Case {
        std::string url;
        // Searching for an empty fragment succeeds in any text, so rows with "" ask only that some
        // error is given. Those rows leave the wording open.
        const char* fragment;
        // 0 where no HTTP answer came. A redirect that is not followed to its end leaves the 302
        // of the last answer received.
        long code;
    };
    const Case cases[] = {
        {Url("/missing"), "HTTP 404", 404},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", "", 0},
        {Url("/to-file"), "", 302},  // a redirect may not lead to a local file
        {Url("/loop"), "Maximum (5) redirects followed", 302},
        {"ftp://127.0.0.1/x", "unsupported address", 0},
        {"config.json", "unsupported address", 0},
        {"file:///nonexistent/gearduel/config.json", "refused", 0},
    };
    for (const auto& c : cases) {
        auto r = gd::WebRequest::Get(c.url)->Send();
        const auto start = std::chrono::steady_clock::now();
        Await(r);
        // These failures have to show quickly, not by running into a time limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.url;
        EXPECT_FALSE(r->succeeded()) << c.url;
        EXPECT_FALSE(r->error().empty()) << c.url;
        EXPECT_NE(r->error().find(c.fragment), std::string::npos) << c.url << ": " << r->error();
        EXPECT_EQ(r->responseCode(), c.code) << c.url;
    }
    // An ordinary redirect is followed, so /to-file above fails for where it leads and not because
    // redirects are off.
    auto ok = gd::WebRequest::Get(Url("/to-hello"))->Send();
    Await(ok);
    EXPECT_TRUE(ok->succeeded()) << ok->error();
    EXPECT_EQ(ok->text(), "hello there");
}

TEST_F(WebRequests, OfflineTheNetworkFailsButFilesAreRead) {
    const gdtest::TempDir dir("gd-offline");
    const auto path = dir / "local.txt";
    std::ofstream(path, std::ios::binary) << "local";
    // The setting belongs to the device, not to one request, so it is switched back below before
    // any result is checked. A failed wait does not skip that, since the ASSERT inside Await
    // returns from Await alone.
    gd::Device::SetOffline(true);
    auto web = gd::WebRequest::Get(Url("/hello"))->Send();
    auto file = gd::WebRequest::Get(path.string());
    // Has to be set before Send; without it the path would be refused as any address other than
    // http or https is.
    file->allowFiles(true);
    file->Send();
    Await(web);
    Await(file);
    gd::Device::SetOffline(false);
    EXPECT_FALSE(web->succeeded());
    EXPECT_NE(web->error().find("offline"), std::string::npos) << web->error();
    EXPECT_TRUE(file->succeeded()) << file->error();
    EXPECT_EQ(file->text(), "local");
}

TEST_F(WebRequests, ReadsFilesByFileAddressOrAbsolutePath) {
    // A space in the folder's name, which a file address spells %20.
    const gdtest::TempDir dir("gd net");
    const auto file = dir / "config.json";
    // Starts with a UTF-8 byte order mark. The comparison below expects it back, so the request
    // hands the file's bytes over without stripping it.
    const std::string content = "\xEF\xBB\xBF{\"ad\":{}}";
    std::ofstream(file, std::ios::binary) << content;
    std::string fileUrl = "file://";
    // Only the space is escaped; the other characters go into the address as they are. The plain
    // path is tried next to it and has to read the same file.
    for (char ch : file.string()) fileUrl += ch == ' ' ? std::string("%20") : std::string(1, ch);
    for (const std::string& url : {fileUrl, file.string()}) {
        auto r = gd::WebRequest::Get(url);
        r->allowFiles(true);
        r->Send();
        Await(r);
        EXPECT_TRUE(r->succeeded()) << url << ": " << r->error();
        EXPECT_EQ(r->text(), content) << url;
    }
}

// Only a request that says so reads a local file; every other one reaches http and https only,
// so an address a server hands over (here a picture in a delivered document) cannot read one,
// whatever its caller checked. Not even a request that allows files is redirected to one.
TEST_F(WebRequests, OnlyARequestThatAllowsFilesReadsOne) {
    const gdtest::TempDir dir("gd-private");
    const auto path = dir / "private.txt";
    std::ofstream(path, std::ios::binary) << "private";
    // The handler refers to a local path of this test, so the request for it is completed before
    // the test returns.
    server.Get("/document", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"url\": \"file://" + path.string() + "\"}", "application/json");
    });
    auto document = gd::WebRequest::Get(Url("/document"))->Send();
    Await(document);
    ASSERT_TRUE(document->succeeded()) << document->error();
    const std::string delivered = nlohmann::json::parse(document->text())["url"];

    struct Case {
        std::string url;
        bool allowFiles;
        const char* fragment;  // empty: read
    };
    const Case cases[] = {
        {delivered, false, "refused: only http and https addresses may be fetched here"},
        {path.string(), false, "refused: only http and https addresses may be fetched here"},
        {"FILE://" + path.string(), false, "refused"},
        {delivered, true, ""},
        {path.string(), true, ""},
        {"file:///nonexistent/gearduel/config.json", true, "Couldn't open file"},
        {Url("/to-file"), true, "Protocol \"file\" not supported"},
        {Url("/hello"), false, ""},
    };
    for (const auto& c : cases) {
        auto r = gd::WebRequest::Get(c.url);
        r->allowFiles(c.allowFiles);
        r->Send();
        Await(r);
        const std::string what = c.url + (c.allowFiles ? " (files allowed)" : "");
        // An empty fragment marks a row that has to succeed; the checks after this block are for
        // refusals.
        if (*c.fragment == '\0') {
            EXPECT_TRUE(r->succeeded()) << what << ": " << r->error();
            continue;
        }
        EXPECT_FALSE(r->succeeded()) << what;
        // Guards against a request that reports failure but still carries the file's contents.
        EXPECT_EQ(r->text().find("private"), std::string::npos) << what;
        EXPECT_NE(r->error().find(c.fragment), std::string::npos) << what << ": " << r->error();
    }
}

// What every client checks before its transfer: a request is sent once, and a header that
// would start another one keeps the request from being sent at all, whatever its address.
TEST_F(WebRequests, ARequestIsSentOnceAndABrokenHeaderNever) {
    // Counted on a server thread, hence the lock in the handler and around the later check.
    // completions needs none, as it changes while this thread steps frames.
    int hits = 0;
    server.Get("/count", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        ++hits;
        res.set_content("counted", "text/plain");
    });
    auto once = gd::WebRequest::Get(Url("/count"));
    int completions = 0;
    once->OnCompleted([&] { ++completions; });
    // Send hands back the request itself, and a second call does so too without starting another
    // transfer.
    EXPECT_EQ(once->Send(), once);
    EXPECT_EQ(once->Send(), once);
    Await(once);
    // A few more frames, so that a second completion would have time to show up in the count.
    Frames(3);
    EXPECT_TRUE(once->succeeded()) << once->error();
    EXPECT_EQ(completions, 1);
    {
        // The lock ends with this block. The handlers need the same mutex, and this thread takes
        // it again at the end of the test, which would deadlock if it were still held.
        std::lock_guard lock(mutex);
        EXPECT_EQ(hits, 1);
    }

    const gdtest::TempDir dir("gd-headers");
    const auto path = dir / "local.txt";
    std::ofstream(path, std::ios::binary) << "local";
    struct Case {
        std::string url;
        gd::WebHeader header;
    };
    // A line break in the value, a lone newline, a line break in the name and a colon in the name:
    // each could be read as a different or an additional header. The last row uses a local path to
    // show that the check comes before the kind of address matters.
    const Case cases[] = {
        {Url("/echo"), {"X-Marker", "m\r\nX-Injected: 1"}},
        {Url("/echo"), {"X-Marker", "m\n"}},
        {Url("/echo"), {"X-Marker\r\nX-Injected", "1"}},
        {Url("/echo"), {"X-Marker: m", "1"}},
        {path.string(), {"X-Marker", "m\r\n"}},
    };
    for (const auto& c : cases) {
        auto r = gd::WebRequest::Post(c.url, "body", {c.header});
        r->allowFiles(true);
        r->Send();
        Await(r);
        EXPECT_FALSE(r->succeeded()) << c.url << " " << c.header.name;
        // The message repeats the name exactly as given, line break included.
        EXPECT_EQ(r->error(), "refused header " + c.header.name);
        EXPECT_EQ(r->text(), "") << c.url;
    }
    // Had one of the requests arrived at /echo, its handler would have stored "body" here.
    std::lock_guard lock(mutex);
    EXPECT_EQ(postedBody, "");  // none of them reached the server
}

// Without an engine nothing would deliver an answer: the request fails at the next poll.
TEST(WebRequestsWithoutAnEngine, FailAtTheNextPoll) {
    auto r = gd::WebRequest::Get("http://127.0.0.1:9/x")->Send();
    // Send does not fail at once even though nothing can deliver the answer; the request stays
    // pending until Poll is called, here by hand because no engine does it.
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(gd::WebClient::pending(), 1);
    gd::WebClient::Poll();
    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->error(), "no engine is running to deliver the answer");
    EXPECT_EQ(gd::WebClient::pending(), 0);
}

// An engine that goes takes the transfers it would have delivered with it; the next engine
// polls its own requests again, and its clock waits on them as the first one's did.
TEST(WebRequestsAcrossEngines, AnEngineThatGoesTakesItsTransfersWithIt) {
    // A port that takes connections and never answers.
    int port = 0;
    // The system completes connections for a listening socket by itself, up to its backlog, so the
    // client connects and then waits though accept is never called.
    const int fd = LoopbackSocket(8, port);
    ASSERT_GE(fd, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";

    std::shared_ptr<gd::WebRequest> first;
    {
        // The inner block decides when this engine ends: the request is still pending after three
        // frames, and leaving the block destroys the host with the transfer under way.
        gd::Host host{true};
        first = gd::WebRequest::Get(url)->Send();
        host.RunFrames(3);
        EXPECT_EQ(gd::WebClient::pending(), 1);
    }
    EXPECT_EQ(gd::WebClient::pending(), 0);
    // Dropped, not failed: the request never becomes done, which the last check confirms again
    // after the second engine has polled for a while.
    EXPECT_FALSE(first->isDone());

    gd::Host host{true};
    auto second = gd::WebRequest::Get(url);
    // The peer stays silent, so this limit is what ends the second request. That it fires at all
    // shows the new engine polls its requests.
    second->timeoutSeconds(0.3);
    const double startGame = gd::Time::unscaledTime();
    const auto start = std::chrono::steady_clock::now();
    second->Send();
    while (!second->isDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        host.RunFrames(1);
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(second->isDone());
    EXPECT_NE(second->error().find("timed out"), std::string::npos) << second->error();
    // The same allowance of two frames of 1/30 s as for a single engine: game time may not run
    // ahead of the real wait.
    EXPECT_LE(gd::Time::unscaledTime() - startGame, real + 2.0 / 30);
    EXPECT_FALSE(first->isDone());
    ::close(fd);
}

// Which addresses name a local file, and which file: the browser's client reads files by the
// path, so an address must come back to the path it was made from, whatever its characters.
TEST(WebAddresses, FileAddressesAndThePathsTheyName) {
    struct Case {
        std::string address;
        bool file;
        std::string path;  // empty: names no local file
    };
    // Escapes are decoded, so %20 becomes a space and %2F a slash, while the malformed %zz and %4
    // stay as written. An empty host or localhost in any case names this machine. Another host, or
    // a missing path, still counts as a file address but yields no path, and "file:/a" lacks the
    // two slashes and is not one at all.
    const Case cases[] = {
        {"file:///a/b.json", true, "/a/b.json"},
        {"FILE:///a/b.json", true, "/a/b.json"},
        {"file:///a%20b/c%2Fd%zz%4", true, "/a b/c/d%zz%4"},
        {"file://localhost/etc/x", true, "/etc/x"},
        {"file://LocalHost/etc/x", true, "/etc/x"},
        {"file://server/share/x", true, ""},
        {"file://localhost", true, ""},
        {"file://", true, ""},
        {"file:/a", false, ""},
        {"/a/b.json", false, ""},  // a plain path becomes an address in TransferAddress
        {"http://host/file:///a", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gd::WebRequest::IsFileAddress(c.address), c.file) << c.address;
        EXPECT_EQ(gd::WebRequest::FilePathOf(c.address), c.path) << c.address;
    }
    // Characters that mean something in an address have to survive the round trip: a bare % must
    // not start an escape, ? and # must not cut the path short, and a folder called localhost must
    // not be taken for the host. The non-ASCII bytes have to come back unchanged too.
    for (const std::string path :
         {"/a b/c.json", "/100%/x", "/\xC3\xBC/\xE9\x85\x8D", "/localhost/x", "/a?b#c"}) {
        auto r = gd::WebRequest::Get(path);
        r->allowFiles(true);
        std::string refusal;
        // Builds the address without sending anything. refusal is printed on failure to show why
        // none was made.
        const std::string address = r->TransferAddress(refusal);
        EXPECT_TRUE(gd::WebRequest::IsFileAddress(address)) << path << ": " << refusal;
        EXPECT_EQ(gd::WebRequest::FilePathOf(address), path) << address;
    }
}

// A component with nothing of its own, needed because a coroutine is started on a behaviour
// attached to a game object.
class RoutineHost : public gd::Behaviour {};

TEST_F(WebRequests, ARoutineWaitsForTheAnswerAndMayStartAnother) {
    auto* host = gd::GameObject::Create("web")->AddComponent<RoutineHost>();
    std::vector<std::string> seen;
    auto first = gd::WebRequest::Get(Url("/hello"));
    std::shared_ptr<gd::WebRequest> second;
    // The lambda takes parameters and captures nothing on purpose: a coroutine keeps its
    // parameters, but captures live in the lambda object, which is gone after this statement. The
    // references point to locals of the test, which have to outlive the routine, while the shared
    // pointer passed by value keeps the first request alive.
    host->StartCoroutine([](std::shared_ptr<gd::WebRequest> a, std::shared_ptr<gd::WebRequest>& b,
                            std::vector<std::string>& out, std::string next) -> gd::Routine {
        co_await gd::WaitForOperation{a->Send()};
        out.push_back(a->text());
        b = gd::WebRequest::Get(next)->Send();
        // A failed request ends the wait as well, so the routine goes on and records the error.
        co_await gd::WaitForOperation{b};
        out.push_back(b->error());
    }(first, second, seen, Url("/missing")));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Both texts in this order show that the second request was started only after the first had
    // been answered.
    EXPECT_EQ(seen, (std::vector<std::string>{"hello there", "HTTP 404"}));
}

}  // namespace
}  // namespace gdtest
