#pragma once
// The home (dressing) screen: the model, the board and the attribute bars of its layout, the
// level label, the settings drop-down with the sound and haptics switches and the privacy link,
// and the start button, which leads (through an interstitial from level ordinal 4 on, at most
// one per 30 s of a visit) to the battle screen.
#include <map>
#include <string>

#include "framework/ui/BaseUI.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace gd {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace gd

namespace LW {

class RoleModel;

class UIPlayerModelInfoPanel : public BaseUI {
  public:
    static constexpr int AdvertFromOrdinal = 4;
    static constexpr int AdvertIntervalSeconds = 30;

    gd::Ref<gd::Button> setOn_Btn;
    gd::Ref<gd::Button> setOff_Btn;
    gd::Ref<gd::Image> set_Template;
    gd::Ref<gd::Button> start_Btn;
    gd::Ref<gd::Button> Privacy;
    gd::Ref<gd::Toggle> Vibration;
    gd::Ref<gd::Toggle> Audio;
    gd::Ref<gd::Text> level_text;
    gd::Ref<gd::RectTransform> start_green;
    gd::Tweener start_Btn_tweener;
    gd::Ref<RoleModel> role_Model;
    int timeScale = 0;
    bool IsCloseIsinteraction_Show = false;

    void Open(std::vector<std::any> objs) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnSettingBtn(bool IsOn);
    void OpenGame();
    void CloseIsinteraction_Show();
    void setlevelText();
    std::string Getleve() const;
    // The privacy page: the privacy site's base address and "/privacy_agreement.html".
    static std::string PrivacyAddress();

  private:
    void EnableStart();
    void ShowCurrentSwitches();
    // Opens the battle screen with the worn gear (part name -> gear id).
    void ShowBattleScreen(const std::map<std::string, int>& worn);

    bool subscribed_ = false;
};

}  // namespace LW
