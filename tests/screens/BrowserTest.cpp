/*
 * Checks which addresses the browser launcher accepts, how it hands one to the external opener
 * program, and what it reports when that program cannot start. The launcher hook and opener path
 * are static state, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/Browser.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class BrowserTest : public gdtest::EngineTest {
  protected:
    ~BrowserTest() override {
        gd::Browser::SetLauncher(nullptr);
        gd::Browser::opener = "xdg-open";
    }
    const gdtest::TempDir dir{"gd-browser"};
};

TEST_F(BrowserTest, OnlyHttpAndHttpsAddressesAreOpened) {
    int launches = 0;
    // Counts the call and returns true, so OpenURL sees a successful launch though no process
    // starts.
    gd::Browser::SetLauncher([&](const std::vector<std::string>&) { return ++launches, true; });
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "http://",
          "http:///path", "http://a b.com", "http://a.com/\nx", "-http://a.com", ""}) {
        SCOPED_TRACE(refused);
        // Cleared per address, so an earlier refusal cannot satisfy the log check below.
        log->Clear();
        EXPECT_FALSE(gd::Browser::OpenURL(refused));
        EXPECT_TRUE(Logged("refused to open"));
    }
    EXPECT_EQ(launches, 0);
    for (const char* opened :
         {"http://127.0.0.1:8780/privacy_agreement.html", "HTTPS://Example.com/p?a=1&b=$(x)"})
        EXPECT_TRUE(gd::Browser::OpenURL(opened)) << opened;
    EXPECT_EQ(launches, 2);
}

// The real launch: the opener gets the address as its one argument, and nothing in the address
// is run by a shell.
TEST_F(BrowserTest, TheOpenerReceivesTheAddressAsOneArgument) {
    fs::create_directories(dir);
    const fs::path opener = dir / "opener";
    const fs::path out = dir / "args.txt";
    {
        std::ofstream script(opener);
        // Writes the argument count and first argument to a temporary name, then renames it, so
        // the polled file appears only once complete.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
               << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    ::chmod(opener.c_str(), 0755);
    gd::Browser::opener = opener.string();
    const std::string url =
        "http://example.com/a;touch${IFS}" + (dir / "pwned").string() + "?q=$(id)&r=`id`";
    ASSERT_TRUE(gd::Browser::OpenURL(url));
    // The script runs as a separate process; wait up to 500 × 10 ms = 5 s for its output.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(BrowserTest, AMissingOpenerIsReportedNotFatal) {
    // The address itself is acceptable, so the false result comes from the launch, not the address
    // check.
    gd::Browser::opener = (dir / "no-such-opener").string();
    EXPECT_FALSE(gd::Browser::OpenURL("https://example.com"));
    EXPECT_TRUE(Logged("could not start"));
}

}  // namespace
