/*
 * Describes one dialogue row as a struct plus a table that pairs each column name with its member
 * and position. Fields builds that table on its first call and returns the same one afterwards.
 */
#pragma once
// One dialogue line. Cells cannot hold commas, so "#" in `contant` stands for one.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace LW {

struct contantData : DataSet {
    int32_t contant_id = 0;
    int32_t hero_pos = 0;
    std::string hero_res;
    std::string hero_name;
    std::string contant;

    // Positions 0 to 4 follow the member order, and only contant_id carries the true flag.
    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> fields = {
            Bind("contant_id", &contantData::contant_id, ParseAttribute(0, true)),
            Bind("hero_pos", &contantData::hero_pos, ParseAttribute(1)),
            Bind("hero_res", &contantData::hero_res, ParseAttribute(2)),
            Bind("hero_name", &contantData::hero_name, ParseAttribute(3)),
            Bind("contant", &contantData::contant, ParseAttribute(4)),
        };
        return fields;
    }
};

}  // namespace LW
