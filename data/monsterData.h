/*
 * Holds one level's row as ten integers, with a table that gives each member its column name and
 * its position from 0 to 9. The table is built on the first call to Fields and shared by later
 * calls.
 */
#pragma once
// One level: its reward, the monster's gear and attributes. Keyed by level number.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace LW {

struct monsterData : DataSet {
    int32_t level_id = 0;
    int32_t get_res_id = 0;
    int32_t res_id_head = 0;
    int32_t res_id_hand = 0;
    int32_t res_id_leg = 0;
    int32_t res_id_body = 0;
    int32_t m_atk = 0;
    int32_t m_def = 0;
    int32_t m_dex = 0;
    int32_t m_hp = 0;

    // Every member has the same type, so the compiler cannot notice two swapped positions. Leg is
    // at 4 and body at 5, in that order.
    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> fields = {
            Bind("level_id", &monsterData::level_id, ParseAttribute(0, true)),
            Bind("get_res_id", &monsterData::get_res_id, ParseAttribute(1)),
            Bind("res_id_head", &monsterData::res_id_head, ParseAttribute(2)),
            Bind("res_id_hand", &monsterData::res_id_hand, ParseAttribute(3)),
            Bind("res_id_leg", &monsterData::res_id_leg, ParseAttribute(4)),
            Bind("res_id_body", &monsterData::res_id_body, ParseAttribute(5)),
            Bind("m_atk", &monsterData::m_atk, ParseAttribute(6)),
            Bind("m_def", &monsterData::m_def, ParseAttribute(7)),
            Bind("m_dex", &monsterData::m_dex, ParseAttribute(8)),
            Bind("m_hp", &monsterData::m_hp, ParseAttribute(9)),
        };
        return fields;
    }
};

}  // namespace LW
