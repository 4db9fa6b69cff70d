#pragma once
// Owner of the content tables and the player's progress record. The tables are parsed once at
// start-up; the record is the saved one or a first-run one, handed out by reference (the board
// edits its lists in place) and saved by Save_Json once the first-run guide is finished.
#include <string>
#include <vector>

#include "data/DataSetDict.h"
#include "data/GameData.h"
#include "data/StandaloneSaveManager.h"
#include "data/front_pageData.h"
#include "data/initialData.h"
#include "data/localData.h"
#include "data/monsterData.h"
#include "data/resData.h"
#include "framework/core/BaseComponent.h"

namespace LW {

class DataComponent : public BaseComponent {
  public:
    DataSetDict<monsterData> MonsterData;
    DataSetDict<front_pageData> Front_pageData;
    DataSetDict<resData> ResData;
    DataSetDict<initialData> InitialData;
    DataSetDict<localData> LocalData;
    GameData mDataGame;
    StandaloneSaveManager manager;
    float Hp = 0, Dex = 0, Atk = 0, Def = 0;

    // Parses the tables and the language's texts, reads the base attributes, loads the progress.
    void InIt() override;
    void InitData();
    void Create_Json();
    // Writes the record if the guide is finished; logs "保存" in every case.
    void Save_Json();

    float ChangeHp() const { return Hp; }
    float ChangeDex() const { return Dex; }
    float ChangeAtk() const { return Atk; }
    float ChangeDef() const { return Def; }

    int ChangeGold() const { return mDataGame.Gold; }
    void ChangeGold(int value);
    int ChangeLevel() const { return mDataGame.Level; }
    void ChangeLevel(int value);
    int ChangeNoviceGuide() const { return mDataGame.NoviceGuide; }
    void ChangeNoviceGuide(int value);
    std::vector<int32_t>& ChangeAdCount() { return mDataGame.AdCount; }
    void ChangeAdCount(std::vector<int32_t> value) { mDataGame.AdCount = std::move(value); }
    std::vector<int32_t>& ChangenewEquipCount() { return mDataGame.newEquipCount; }
    void ChangenewEquipCount(std::vector<int32_t> value) {
        mDataGame.newEquipCount = std::move(value);
    }

    // The monster of the current level; null when the table has no row for it.
    monsterData* ChangeMonster() const { return MonsterData.Find(mDataGame.Level); }

    // Brings each member of a record read from `path` into its range (the guide flag to 0 or 1,
    // the level into the monster table, the lists to the board's length, counts to what a cell
    // can hold), warning for each; returns the members it changed.
    std::vector<std::string> RepairRecord(const std::string& path);

    void GainGold(int _Gold);
    // Advances to the next level unless the current one is the last.
    void GainLevel();
};

}  // namespace LW
