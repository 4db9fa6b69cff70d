// The text-table parser over any bytes, for three record types of different shapes.
#include <cstdint>
#include <memory>
#include <string_view>

#include "data/DataSetDict.h"
#include "data/monsterData.h"
#include "data/resData.h"
#include "data/storyData.h"
#include "platform/engine/Debug.h"

// The first byte modulo 3 picks the record type and the rest is the table text; byte 4, for
// example, selects resData. Empty input returns early because there is no byte to choose with.
// Each run parses into a new table, so no rows carry over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            LW::DataSetDict<LW::monsterData> t;
            t.ParseData(text, "fuzz");
            break;
        }
        case 1: {
            LW::DataSetDict<LW::resData> t;
            t.ParseData(text, "fuzz");
            break;
        }
        default: {
            LW::DataSetDict<LW::storyData> t;
            t.ParseData(text, "fuzz");
            break;
        }
    }
    return 0;
}
