/*
 * Opens the scene's first panels and decides, at the start and on each return from the background,
 * whether to show the promotion. Both places read the switches through CurrentFea, which may give
 * null. The pausing call of OnApplicationPause stores the clock reading that the resuming call
 * subtracts, and isInBackground ties the two together.
 */
#include "screens/GameConfig.h"

#include <cstdio>
#include <string>

#include "data/DataComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "framework/util/Util.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "screens/StoryType.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGuidePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/FeaRules.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "services/UIOpenScreenAdvertisingPanel.h"

namespace LW {

namespace {
// The feature switches of the current configuration, or none.
const Fea* CurrentFea() {
    // The pointer is borrowed from the Google component's root, and is null when any link of the
    // chain is absent.
    auto* google = GameEntity::Google();
    return google && google->root ? google->root->fea.get() : nullptr;
}

std::string Fixed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string Plain(double v) {
    // %g drops trailing zeros, so 12.5 prints as "12.5" where Fixed2 gives "12.50".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

GD_REGISTER_TYPE(LW::GameConfig, gd::Behaviour);

void GameConfig::Start() {
    UIComponent* ui = GameEntity::UI();
    DataComponent* data = GameEntity::Data();
    if (ui) {
        ui->Show<UIPlayerModelInfoPanel>();
        if (data && data->ChangeNoviceGuide() == 0) {
            ui->Show<UIGuidePanel>();
            // The remainder is what the dialog receives: level 7 passes 7, and 20007 passes 7 too.
            ui->Show<UIDialogSystemPanel>(StoryType::a, data->ChangeLevel() % 20000);
        }
    }
    gd::Debug::Log("首次进入游戏! 冷启动");
    const Fea* fea = CurrentFea();
    if (FeaRules::PromotionOn(fea)) AppOpenAd(0);
    if (fea) gd::Debug::Log(std::to_string(fea->AdLaunchTime));
}

void GameConfig::OnApplicationPause(bool pause) {
    if (pause) {
        isInBackground = true;
        timeInBackground = static_cast<float>(gd::Time::realtimeSinceStartup());
        return;
    }
    // A resume with no recorded pause has no start time to measure from, so it is ignored.
    if (!isInBackground) return;
    isInBackground = false;
    const double away = gd::Time::realtimeSinceStartup() - timeInBackground;
    gd::Debug::Log("进入后台再回到前台用了 " + Fixed2(away) + " 秒");
    if (Utils::AdPause()) {
        // The absence was an advert's: not a return to greet with the promotion.
        Utils::AdPause(false);
        return;
    }
    const Fea* fea = CurrentFea();
    gd::Debug::Log("进入后台再回到前台用了:" + Plain(timeInBackground));
    gd::Debug::Log("热启动出广告的等待时间" + (fea ? std::to_string(fea->AdLaunchTime) : "?"));
    // Paused at 100 and resumed at 130, away is 30, which is enough for an AdLaunchTime of 30. The
    // test of the switch must come first, as fea may be null.
    if (FeaRules::PromotionOn(fea) && away >= fea->AdLaunchTime) AppOpenAd(1);
}

void GameConfig::AppOpenAd(int scr) {
    if (auto* ui = GameEntity::UI()) ui->Show<UIOpenScreenAdvertisingPanel>(scr);
}

}  // namespace LW
