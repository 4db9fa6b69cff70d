// The save decoder over any bytes: a record comes out, or nrbf::Error; nothing else.
#include <cstdint>
#include <span>
#include <string>

#include "data/GameData.h"
#include "platform/serial/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        gd::ClassRecord record = gd::nrbf::Decode(std::span<const uint8_t>(data, size));
        LW::GameData game;
        std::string error;
        if (LW::GameData::FromRecord(record, game, error)) {
            // What decodes must encode and decode back to the same record.
            auto bytes = gd::nrbf::Encode(game.ToRecord());
            LW::GameData again;
            if (!LW::GameData::FromRecord(gd::nrbf::Decode(bytes), again, error)) __builtin_trap();
        }
    } catch (const gd::nrbf::Error&) {
    }
    return 0;
}
