#pragma once
// The result screen over the battle: victory or defeat, the level's award, and "EndLevel" to
// analytics. Its home button advances the level (after a loss too), may ask for a store review,
// requests the post-battle story, shows the home screen again and closes both battle screens
// 0.5 s later.
#include <vector>

#include "framework/ui/BaseUI.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Math.h"

namespace gd {
class Button;
class Image;
class RectTransform;
class Toggle;
struct Sprite;
}  // namespace gd

namespace LW {

class Actor;
class UIBattleScenePanel;

class UIGameOverPanel : public BaseUI {
  public:
    static constexpr float CloseDelaySeconds = 0.5f;
    // The award of a lost battle, greyed so that it does not read as won.
    static constexpr gd::Color LostAwardTint{0.45f, 0.45f, 0.45f, 0.85f};

    gd::Ref<Actor> actor;
    gd::Ref<gd::Button> home_btn;
    gd::Ref<gd::Toggle> win_tog;
    gd::Ref<gd::Toggle> lose_tog;
    std::vector<int> equipID;
    gd::Ref<gd::RectTransform> Sksucces;
    gd::Ref<gd::RectTransform> Sklose;
    gd::Ref<gd::RectTransform> equipLight;
    gd::Ref<gd::Image> equip;
    gd::Ref<UIBattleScenePanel> scenePanel;

    // args: the fighter that died (Actor*), the battle screen beneath (UIBattleScenePanel*).
    void Open(std::vector<std::any> objs) override;
    void Start() override;

    void gameOver();
    void endAnim(bool IsWin);
    void homeBtn();

  private:
    bool won_ = false;
};

}  // namespace LW
