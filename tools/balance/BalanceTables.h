#pragma once
// The four tables a battle's numbers come from: the monsters per level, the equipment board, the
// gear and the base attributes. Read with the game's own table parser, from the content folders
// (gd::ContentPaths: `--content DIR` replaces the authored one).
#include <string>

#include "data/DataSetDict.h"
#include "data/front_pageData.h"
#include "data/initialData.h"
#include "data/monsterData.h"
#include "data/resData.h"

namespace balance {

struct BalanceTables {
    LW::DataSetDict<LW::monsterData> monsters;
    LW::DataSetDict<LW::front_pageData> board;
    LW::DataSetDict<LW::resData> gear;
    LW::DataSetDict<LW::initialData> initial;

    // Reads resources/Data/{monster,front_page,res,initial}.txt. False, with `error` naming the
    // file, when one is missing or the tables cannot be used (no monster, no row 30001).
    bool Load(std::string& error);
    // The same from texts already read.
    bool Parse(const std::string& monsterText, const std::string& boardText,
               const std::string& gearText, const std::string& initialText, std::string& error);
};

}  // namespace balance
