/*
 * Holds one gear row, four texts and five integers, with the table that binds them to positions 0
 * to 8.
 */
#pragma once
// One piece of gear: its skeletons, body part, icon and bonuses. Keyed by resource id.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace LW {

struct resData : DataSet {
    int32_t res_id = 0;
    std::string front_spine_na;
    std::string side_spine_na;
    // Equip::setLook copies this into the piece's part, and Capacity then uses it as the key under
    // which the piece is worn.
    std::string spine_act;
    // A bare name: Equip::setLook adds the folder prefix and ".png" to it.
    std::string icon_na;
    int32_t c_atk = 0;
    int32_t c_def = 0;
    int32_t c_dex = 0;
    int32_t c_hp = 0;

    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> fields = {
            Bind("res_id", &resData::res_id, ParseAttribute(0, true)),
            Bind("front_spine_na", &resData::front_spine_na, ParseAttribute(1)),
            Bind("side_spine_na", &resData::side_spine_na, ParseAttribute(2)),
            Bind("spine_act", &resData::spine_act, ParseAttribute(3)),
            Bind("icon_na", &resData::icon_na, ParseAttribute(4)),
            Bind("c_atk", &resData::c_atk, ParseAttribute(5)),
            Bind("c_def", &resData::c_def, ParseAttribute(6)),
            Bind("c_dex", &resData::c_dex, ParseAttribute(7)),
            Bind("c_hp", &resData::c_hp, ParseAttribute(8)),
        };
        return fields;
    }
};

}  // namespace LW
