// The skeleton reader over any text: data comes out, or an error naming the file; nothing is
// thrown and nothing else happens.
#include <cstdint>
#include <string_view>

#include "platform/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gd::SkeletonLoadResult r =
        gd::SkeletonJson::Read(text, "Bundle/Spine/f/f_SkeletonData.asset");
    // Exactly one of the two.
    if (static_cast<bool>(r) == !r.error.empty()) __builtin_trap();
    return 0;
}
