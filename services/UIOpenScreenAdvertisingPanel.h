#pragma once
// The app-open promotion panel: a pop-up layout at the cold start (mode 0) and a full-screen
// layout on coming back to the game (mode 1). Each shows a promotion picture (the packaged one,
// then the downloaded one of the promotion list when that arrives), a close button, and sends
// the promotion's analytics events.
//
// The promotion list comes from outside: a link is opened only when it is an http or https
// address (or the store's market address, opened as the store's web page), never through a
// shell; a picture is downloaded only from an http or https address and decoded within limits
// of bytes and pixels; anything else keeps the built-in link or the packaged picture.
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/BaseUI.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace gd {
class Button;
class RectTransform;
struct Sprite;
}  // namespace gd

namespace LW {

class UIOpenScreenAdvertisingPanel : public BaseUI {
  public:
    UIOpenScreenAdvertisingPanel();

    // Layout name per mode.
    std::array<std::string, 2> mode;
    // The built-in promotion link per mode (the same in both).
    std::array<std::string, 2> jump;
    gd::Ref<gd::Button> modeBtn;

    void Open(std::vector<std::any> objs) override;
    void OnDestroy() override;
    // True when the close button is only to close.
    bool ColseRandom();

    // The promotion link of a mode: the promotion list's entry, else the built-in link.
    std::string JumpOf(int m) const;
    // The address the browser is handed for a promotion link; none when it is refused.
    static std::optional<std::string> BrowserAddress(const std::string& link);

    // The uniform draw from 0 to 100 (both included) behind ColseRandom; the engine's random
    // source unless a test sets another. Setting none restores the default.
    static void SetDraw(std::function<int()> draw);

    // The address a downloaded picture is registered under.
    static std::string DownloadAddress(int m);

  private:
    void HandlerA();
    void HandlerB();
    void HandlerC();
    void OpenLink();
    void ClickEvent();
    void Hide();
    void ShowPicture(const gd::Sprite& sprite);
    // The frame the layout gives the picture (its rectangle before any picture arrived), and
    // where the pop-up's close button sits from the frame's top right corner.
    gd::Vector2 frame_{};
    gd::Vector2 closeFromCorner_{};
    gd::Ref<gd::RectTransform> close_;
    gd::Routine openUI(int m);

    int scr_ = 0;
    gd::AssetHandle<gd::Sprite> packaged_;
    bool downloaded_ = false;
};

}  // namespace LW
