/*
 * Fills the content tables, takes the player's base attributes from them, and loads, repairs and
 * saves the progress record. The tables must be parsed first: InitData looks up a row in one, and
 * Create_Json may run RepairRecord, which measures the record against the monster and board
 * tables. After start-up the Change and Gain methods here edit the shared record in memory and
 * pass it to Save_Json, which decides whether it reaches the disk.
 */
#include "data/DataComponent.h"

#include "data/DataConfig.h"
#include "data/DataConstant.h"
#include "data/ParseTable.h"
#include "platform/assets/Resources.h"
#include "platform/device/Device.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/serial/JsonRecord.h"

namespace LW {

GD_REGISTER_TYPE(LW::DataComponent, LW::BaseComponent);

void DataComponent::InIt() {
    ParseTable(MonsterData, DataConstant::monsterDataPath);
    ParseTable(Front_pageData, DataConstant::front_pageDataPath);
    ParseTable(InitialData, DataConstant::initialDataPath);
    ParseTable(ResData, DataConstant::resDataPath);
    // A call, unlike the constant paths above, because the path depends on the language in use at
    // this moment.
    ParseTable(LocalData, DataConstant::localDataPath());
    InitData();
    Create_Json();
}

// Without the player's row the method returns before touching any attribute, so they hold the 0
// they were declared with on a first run.
void DataComponent::InitData() {
    const initialData* player = InitialData.Find(DataConfig::Game_Player_ID);
    if (!player) {
        gd::Debug::LogError("table " + DataConstant::initialDataPath + " has no row " +
                            std::to_string(DataConfig::Game_Player_ID) +
                            ": the base attributes stay 0");
        return;
    }
    Dex = static_cast<float>(player->d_dex);
    Hp = static_cast<float>(player->d_hp);
    Atk = static_cast<float>(player->d_atk);
    Def = static_cast<float>(player->d_def);
}

void DataComponent::Create_Json() {
    gd::Debug::Log(gd::Device::persistentDataPath());
    const std::string file = DataConfig::Game_Data();
    // Kept apart from the load result so that an unreadable file is not reported as a first
    // launch; both cases still end with a fresh record.
    const bool exists = manager.FileExists(file);
    std::optional<GameData> loaded = exists ? manager.BinaryDeserialize(file) : std::nullopt;
    if (loaded) {
        mDataGame = std::move(*loaded);
        // The repair works on mDataGame in place, so the loaded record has to be moved in first.
        // An empty result means nothing was changed and the file can stay as it is.
        if (!RepairRecord(manager.GetFullPath(file)).empty()) {
            const std::string kept = manager.KeepOriginal(file);
            // With the original kept, the repaired record replaces it at once, so that the
            // next launch does not repair (and keep) the same file again.
            if (!kept.empty()) {
                gd::Debug::LogWarning("the save as it was is kept as " + kept);
                Save_Json();
            }
        }
    } else {
        // No save yet, or one that cannot be read (already logged and kept aside): start as on
        // a first run, without writing anything.
        if (!exists) gd::Debug::Log("第一次进入游戏，初始化数据!");
        mDataGame = GameData{};
        // The first level, 20001, is also the lower bound that RepairRecord accepts.
        mDataGame.Level = DataConfig::Game_Level_ID;
    }
    gd::Debug::Log(gd::JsonRecord::Write(mDataGame.Fields()));
}

std::vector<std::string> DataComponent::RepairRecord(const std::string& path) {
    std::vector<std::string> repaired;
    // Only notes the field and logs the change; the assignment is left to the code after each
    // call.
    auto repair = [&](const std::string& field, int32_t was, int32_t now, const std::string& why) {
        repaired.push_back(field);
        gd::Debug::LogWarning("the save " + path + ": " + field + " " + std::to_string(was) + " " +
                              why + "; it becomes " + std::to_string(now));
    };
    GameData& g = mDataGame;
    // A record only reaches the disk once the guide is finished.
    if (g.NoviceGuide != 0 && g.NoviceGuide != 1) {
        repair("NoviceGuide", g.NoviceGuide, 1, "is neither 0 nor 1");
        // With 1 the record also passes the test in Save_Json, so the repaired version can be
        // written.
        g.NoviceGuide = 1;
    }
    // Levels run from the first monster row to the last; without a monster table there is
    // nothing to measure against.
    if (const int rows = MonsterData.Count(); rows > 0) {
        // With 50 rows the range is 20001 to 20050: a level of 20073 becomes 20050 and a level of
        // 5 becomes 20001. This counts on level ids running without gaps.
        const int32_t first = DataConfig::Game_Level_ID, last = first - 1 + rows;
        if (g.Level < first || g.Level > last) {
            const int32_t now = g.Level < first ? first : last;
            repair("Level", g.Level, now,
                   "is not a level of the monster table (" + std::to_string(first) + " to " +
                       std::to_string(last) + ")");
            g.Level = now;
        }
    }
    // The lists run along the board; without a board table they are kept as they are.
    if (const auto cells = static_cast<std::size_t>(Front_pageData.Count()); cells > 0) {
        for (auto* list : {&g.AdCount, &g.newEquipCount}) {
            // Only a list longer than the board is cut; a shorter one is left at its length.
            // Cutting comes before the entry checks below, so dropped entries are not reported one
            // by one.
            if (list->size() <= cells) continue;
            const std::string field = list == &g.AdCount ? "AdCount" : "newEquipCount";
            repaired.push_back(field);
            gd::Debug::LogWarning("the save " + path + ": " + field + " has " +
                                  std::to_string(list->size()) + " entries for a board of " +
                                  std::to_string(cells) + " cells; the last " +
                                  std::to_string(list->size() - cells) + " are dropped");
            list->resize(cells);
        }
    }
    for (std::size_t i = 0; i < g.AdCount.size(); ++i)
        if (g.AdCount[i] < 0) {
            repair("AdCount[" + std::to_string(i) + "]", g.AdCount[i], 0, "is below 0");
            g.AdCount[i] = 0;
        }
    for (std::size_t i = 0; i < g.newEquipCount.size(); ++i)
        if (g.newEquipCount[i] != 0 && g.newEquipCount[i] != 1) {
            repair("newEquipCount[" + std::to_string(i) + "]", g.newEquipCount[i], 0,
                   "is neither 0 nor 1");
            g.newEquipCount[i] = 0;
        }
    return repaired;
}

void DataComponent::Save_Json() {
    gd::Debug::Log("保存");
    // Until the flag is 1, changes live in memory only and are lost when the program ends.
    if (mDataGame.NoviceGuide == 1) manager.BinarySerialize(DataConfig::Game_Data(), mDataGame);
}

void DataComponent::ChangeGold(int value) {
    mDataGame.Gold = value;
    Save_Json();
}

void DataComponent::ChangeLevel(int value) {
    mDataGame.Level = value;
    Save_Json();
}

// The flag is set before saving, so the call that passes 1 is already written, along with the gold
// and level gathered during the guide.
void DataComponent::ChangeNoviceGuide(int value) {
    mDataGame.NoviceGuide = value;
    Save_Json();
}

void DataComponent::GainGold(int _Gold) {
    mDataGame.Gold += _Gold;
    Save_Json();
}

void DataComponent::GainLevel() {
    // The remainder is the level's position in the table, counted from 1: 20050 gives 50, which
    // with 50 rows is the last level, so nothing changes or is saved. An empty table stops every
    // advance the same way.
    const int ordinal = mDataGame.Level % 20000;
    if (ordinal >= MonsterData.Count()) return;
    mDataGame.Level += 1;
    Save_Json();
    gd::Debug::Log("升级后的关卡等级:" + std::to_string(mDataGame.Level) + "!");
}

}  // namespace LW
