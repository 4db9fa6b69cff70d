#pragma once
// One story: when it plays, for which level ordinal, and its line ids joined by "%".
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace LW {

struct storyData : DataSet {
    int32_t storyid = 0;
    int32_t trigger_pos = 0;
    int32_t level_id = 0;
    std::string contant_id;

    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> fields = {
            Bind("storyid", &storyData::storyid, ParseAttribute(0, true)),
            Bind("trigger_pos", &storyData::trigger_pos, ParseAttribute(1)),
            Bind("level_id", &storyData::level_id, ParseAttribute(2)),
            Bind("contant_id", &storyData::contant_id, ParseAttribute(3)),
        };
        return fields;
    }
};

}  // namespace LW
