// The configuration document, the promotion list and the recommendation answer over any text.
#include <cstdint>
#include <string_view>

#include "services/ConfigJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
        case 0:
            LW::ConfigJson::ParseRootObject(text, &error);
            break;
        case 1:
            LW::ConfigJson::ParseOpenScreenData(text, &error);
            break;
        default:
            LW::ConfigJson::ParseRecommendation(text, &error);
            break;
    }
    return 0;
}
