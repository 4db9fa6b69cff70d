/*
 * Builds the save file's name and tells whether the guide is unfinished, which also holds while
 * there is no data component.
 */
#include "data/DataConfig.h"

#include "data/DataComponent.h"
#include "framework/core/GameEntity.h"
#include "platform/device/Device.h"

namespace LW {

std::string DataConfig::Game_Data() {
    return gd::Device::identifier() + gd::Device::version() + ".txt";
}

bool DataConfig::IsNoviceGuide() {
    DataComponent* data = GameEntity::Data();
    return !data || data->mDataGame.NoviceGuide == 0;
}

}  // namespace LW
