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
    ParseTable(LocalData, DataConstant::localDataPath());
    InitData();
    Create_Json();
}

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
    const bool exists = manager.FileExists(file);
    std::optional<GameData> loaded = exists ? manager.BinaryDeserialize(file) : std::nullopt;
    if (loaded) {
        mDataGame = std::move(*loaded);
    } else {
        // No save yet, or one that cannot be read (already logged): start as on a first run,
        // without writing anything.
        if (!exists) gd::Debug::Log("第一次进入游戏，初始化数据!");
        mDataGame = GameData{};
        mDataGame.Level = DataConfig::Game_Level_ID;
    }
    gd::Debug::Log(gd::JsonRecord::Write(mDataGame.Fields()));
}

void DataComponent::Save_Json() {
    gd::Debug::Log("保存");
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

void DataComponent::ChangeNoviceGuide(int value) {
    mDataGame.NoviceGuide = value;
    Save_Json();
}

void DataComponent::GainGold(int _Gold) {
    mDataGame.Gold += _Gold;
    Save_Json();
}

void DataComponent::GainLevel() {
    const int ordinal = mDataGame.Level % 20000;
    if (ordinal >= MonsterData.Count()) return;
    mDataGame.Level += 1;
    Save_Json();
    gd::Debug::Log("升级后的关卡等级:" + std::to_string(mDataGame.Level) + "!");
}

}  // namespace LW
