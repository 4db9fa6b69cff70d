#include "screens/GameConfig.h"

#include "data/DataComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "screens/StoryType.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGuidePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"

namespace LW {

GD_REGISTER_TYPE(LW::GameConfig, gd::Behaviour);

void GameConfig::Start() {
    UIComponent* ui = GameEntity::UI();
    DataComponent* data = GameEntity::Data();
    if (ui) {
        ui->Show<UIPlayerModelInfoPanel>();
        if (data && data->ChangeNoviceGuide() == 0) {
            ui->Show<UIGuidePanel>();
            ui->Show<UIDialogSystemPanel>(StoryType::a, data->ChangeLevel() % 20000);
        }
    }
    gd::Debug::Log("首次进入游戏! 冷启动");
}

}  // namespace LW
