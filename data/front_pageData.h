#pragma once
// One cell of the equipment board, in board order. Keyed by resource id.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace LW {

struct front_pageData : DataSet {
    int32_t res_id = 0;
    int32_t level_id = 0;
    int32_t times = 0;

    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> fields = {
            Bind("res_id", &front_pageData::res_id, ParseAttribute(0, true)),
            Bind("level_id", &front_pageData::level_id, ParseAttribute(1)),
            Bind("times", &front_pageData::times, ParseAttribute(2)),
        };
        return fields;
    }
};

}  // namespace LW
