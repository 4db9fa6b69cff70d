/*
 * Holds a fighter's four base attributes and the table that ties them to named, numbered columns.
 */
#pragma once
// Base attributes of a fighter. Keyed by fighter id (30001 is the player).
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace LW {

struct initialData : DataSet {
    int32_t player_id = 0;
    int32_t d_atk = 0;
    int32_t d_def = 0;
    int32_t d_dex = 0;
    int32_t d_hp = 0;

    static const std::vector<DataField>& Fields() {
        // A function-local static is built once, on the first call, so the returned reference
        // stays valid and later calls cost no rebuilding.
        static const std::vector<DataField> fields = {
            Bind("player_id", &initialData::player_id, ParseAttribute(0, true)),
            Bind("d_atk", &initialData::d_atk, ParseAttribute(1)),
            Bind("d_def", &initialData::d_def, ParseAttribute(2)),
            Bind("d_dex", &initialData::d_dex, ParseAttribute(3)),
            Bind("d_hp", &initialData::d_hp, ParseAttribute(4)),
        };
        return fields;
    }
};

}  // namespace LW
