/*
 * Reads the four data tables from the content folders and checks that a simulation can start from
 * them. Load fetches the texts and hands them to Parse, which fills the tables and then tests
 * them, so callers with texts in memory can go straight to Parse. On failure the tables may be
 * partly filled and should not be used.
 */
#include "tools/balance/BalanceTables.h"

#include <optional>

#include "data/DataConfig.h"
#include "platform/assets/ContentPaths.h"

namespace balance {

bool BalanceTables::Load(std::string& error) {
    std::string texts[4];
    // The order must match Parse's parameters, since the texts are passed on by position.
    const char* files[4] = {"resources/Data/monster.txt", "resources/Data/front_page.txt",
                            "resources/Data/res.txt", "resources/Data/initial.txt"};
    for (int i = 0; i < 4; ++i) {
        std::optional<std::string> text = gd::ContentPaths::ReadText(files[i]);
        if (!text) {
            error = gd::ContentPaths::authoredRoot() + "/" + files[i] + ": missing or unreadable";
            return false;
        }
        texts[i] = std::move(*text);
    }
    return Parse(texts[0], texts[1], texts[2], texts[3], error);
}

bool BalanceTables::Parse(const std::string& monsterText, const std::string& boardText,
                          const std::string& gearText, const std::string& initialText,
                          std::string& error) {
    monsters.ParseData(monsterText, "Data/monster");
    board.ParseData(boardText, "Data/front_page");
    gear.ParseData(gearText, "Data/res");
    initial.ParseData(initialText, "Data/initial");
    if (monsters.Count() == 0) {
        error = "Data/monster: no monster rows";
        return false;
    }
    // PlayerAt builds the fighter from this row. The board and gear tables may be empty: the
    // player then simply wears nothing.
    if (!initial.Find(LW::DataConfig::Game_Player_ID)) {
        error = "Data/initial: no row " + std::to_string(LW::DataConfig::Game_Player_ID) +
                " (the player's base attributes)";
        return false;
    }
    return true;
}

}  // namespace balance
