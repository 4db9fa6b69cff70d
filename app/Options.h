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
};

// Parses argv; on a bad or unknown option returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
