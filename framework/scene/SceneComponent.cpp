#include "framework/scene/SceneComponent.h"

#include "framework/core/CoroutineHelper.h"
#include "framework/core/GameEntity.h"
#include "framework/core/IAnalytics.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UILoadingPanel.h"
#include "platform/assets/SceneManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"

namespace LW {

GD_REGISTER_TYPE(LW::SceneComponent, LW::BaseComponent);

namespace {
void Report(const std::string& event) {
    if (auto* analytics = GameEntity::Analytics()) analytics->AnalyticsLogEvent(event);
}
void ShowProgress(int percent) {
    if (auto* ui = GameEntity::UI())
        if (auto* panel = ui->Get<UILoadingPanel>()) panel->UpdateProgressValue(percent);
}
}  // namespace

void SceneComponent::LoadScene(SceneType _SceneType, std::function<void()> _SceneAction) {
    Report("loadgame");
    const std::string name = SceneConstant::GetNameWithType(_SceneType);
    SceneAction = std::move(_SceneAction);
    if (name.empty()) {
        gd::Debug::Log("加载目标场景失败，名称为空!");
        return;
    }
    CoroutineHelper::StartCoroutine(FuncLoadScene(name, _SceneType));
}

gd::Routine SceneComponent::FuncLoadScene(std::string _SceneName, SceneType _SceneType) {
    gd::Debug::Log("切换场景");
    LoadPercent = 0;
    DisplayPercent = 0;
    UIComponent* ui = GameEntity::UI();
    if (ui) {
        ui->Show<UILoadingPanel>();
        // The panel arrives in a later frame (it may never arrive when its asset is missing:
        // the switch then goes on without a bar rather than hang).
        for (int frames = 0; !ui->Get<UILoadingPanel>() && frames < 300; ++frames)
            co_await gd::EndOfFrame{};
    }
    auto op = gd::SceneManager::LoadSceneAsync(_SceneName);
    op->allowSceneActivation = false;
    while (op->progress() < 0.9f) {
        LoadPercent = static_cast<int>(op->progress() * 100);
        if (DisplayPercent < LoadPercent) {
            while (DisplayPercent < LoadPercent) {
                ++DisplayPercent;
                ShowProgress(DisplayPercent);
                co_await gd::EndOfFrame{};
            }
        } else {
            co_await gd::EndOfFrame{};
        }
    }
    LoadPercent = 100;
    while (DisplayPercent < 100) {
        ++DisplayPercent;
        ShowProgress(DisplayPercent);
        co_await gd::EndOfFrame{};
    }
    op->allowSceneActivation = true;
    CurScene = _SceneType;
    co_await gd::WaitForSeconds{0.5};
    if (ui) ui->Hide<UILoadingPanel>();
    if (SceneAction) SceneAction();
    Report("intergame");
}

}  // namespace LW
