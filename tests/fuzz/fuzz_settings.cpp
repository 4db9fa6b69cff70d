// The settings reader over any text given as --settings FILE, then what reads the loaded
// settings: the typed getters and the advert simulator's options.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/ads/AdsSimulator.h"
#include "platform/device/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = "/tmp/gd-fuzz-settings-" + std::to_string(::getpid()) + ".json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    if (gd::Settings::Load(file, error)) {
        gd::Settings::PackageIdentifier();
        gd::Settings::Version();
        gd::Settings::GetInt("recommend_timeout_seconds", 5);
        gd::Settings::GetNumber("ratio", 0.5);
        gd::Settings::GetBool("verbose", false);
        gd::AdsSimulatorOptions options;
        gd::AdsSimulatorOptions::Parse(gd::Settings::Document(), options, error);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
