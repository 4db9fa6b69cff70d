#include "framework/scene/SceneComponent.h"

#include <algorithm>

#include "framework/core/CoroutineHelper.h"
#include "framework/core/GameEntity.h"
#include "framework/core/IAnalytics.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UILoadingPanel.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/SceneManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StartupWork.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/PicturePrefetch.h"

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
// The start-up work reads content that may still be on its way (the browser's second pack):
// it waits for it, and so does the bar.
void RunStartupPiece() {
    if (gd::ContentPaths::Arrived()) gd::StartupWork::RunNext();
}
// How far the load has come: the scene's own load, the start-up work that the launch screen
// did not wait for (one piece of it runs each frame the bar is up) and the content's arrival,
// whichever is behind. Ready (0.9) once all are.
float Progress(const gd::SceneLoadOperation& op) {
    const float scene = op.progress();
    if (!gd::ContentPaths::Arrived()) return std::min(scene, 0.5f);
    const int left = gd::StartupWork::pending();
    if (left == 0) return scene;
    const int done = gd::StartupWork::done();
    return std::min(scene, 0.9f * static_cast<float>(done) / static_cast<float>(done + left));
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
    // The panel has been drawn by now (this resumes at the end of a frame in which it was open):
    // the start-up work it did not need runs from here on, a piece a frame.
    RunStartupPiece();
    while (Progress(*op) < 0.9f) {
        LoadPercent = static_cast<int>(Progress(*op) * 100);
        if (DisplayPercent < LoadPercent) {
            while (DisplayPercent < LoadPercent) {
                ++DisplayPercent;
                ShowProgress(DisplayPercent);
                co_await gd::EndOfFrame{};
                RunStartupPiece();
            }
        } else {
            co_await gd::EndOfFrame{};
            RunStartupPiece();
        }
    }
    LoadPercent = 100;
    while (DisplayPercent < 100) {
        ++DisplayPercent;
        ShowProgress(DisplayPercent);
        co_await gd::EndOfFrame{};
    }
    // The game scene's screens use what start-up deferred: all of it is done before it starts.
    gd::StartupWork::Finish();
    op->allowSceneActivation = true;
    CurScene = _SceneType;
    co_await gd::WaitForSeconds{0.5};
    if (ui) ui->Hide<UILoadingPanel>();
    // The loading screen's pictures decoded ahead of it and never drawn are not needed now.
    gd::PicturePrefetch::Clear();
    if (SceneAction) SceneAction();
    Report("intergame");
}

}  // namespace LW
