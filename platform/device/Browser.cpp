#include "platform/device/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/engine/Debug.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace gd {

namespace {

Browser::Launcher& CurrentLauncher() {
    static Browser::Launcher launcher;
    return launcher;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Browser::IsOpenable(const std::string& url) {
    std::string rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void Browser::SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

bool Browser::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (err != 0) {
        Debug::LogError("could not start " + argv[0] + ": error " + std::to_string(err));
        return false;
    }
    // Reaped off the main thread: an opener may take its time, and must not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        Debug::LogError("refused to open \"" + url +
                        "\": only http and https addresses are opened");
        return false;
    }
    Debug::Log("opening " + url);
    const std::vector<std::string> argv{opener, url};
    if (auto& launcher = CurrentLauncher()) return launcher(argv);
#ifdef __EMSCRIPTEN__
    // A new tab, which knows nothing of the game's page. A pop-up blocker may refuse it.
    // With noopener window.open returns null even when the tab opened, so there is no answer.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
#else
    return Spawn(argv);
#endif
}

}  // namespace gd
