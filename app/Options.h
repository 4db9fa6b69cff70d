#pragma once
// The command line of gearduel.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    long long frames = -1;
    double seconds = -1;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string logFile;
    bool offline = false;
    std::string contentDir;    // --content DIR: the authored content folder
    std::string settingsFile;  // --settings FILE: merged over content/settings.json
    std::string language;      // --language NAME: the device language, by its name ("German")
    std::string screenshot;    // --screenshot FILE: a PNG of the last frame at exit
    int screenshotEvery = 0;   // --screenshot-every N DIR: a PNG every N frames into DIR
    std::string screenshotDir;
    int width = 0,
        height = 0;    // --size WxH: the window or offscreen surface (0: the display's pick)
    int autoplay = 0;  // --autoplay N: a bot plays N battles through the pointer, then quits
    double autoplayMiss = 0.1;  // --autoplay-miss P: its chance of missing the duel on purpose
};

// Parses argv; on a bad or unknown option returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
