#pragma once
// The story dialogue: the scene chosen by a trigger and a level ordinal, line by line, each
// typed out over 4.5 s with the speaker's portrait and name on the left or the right. A tap
// completes the line being typed, goes to the next one, or closes after the last. When no scene
// matches the panel closes in its first frame. The caller's callback runs once, when the panel
// is hidden.
#include <functional>
#include <string>
#include <vector>

#include "data/DataSetDict.h"
#include "data/contantData.h"
#include "data/storyData.h"
#include "framework/ui/BaseUI.h"

namespace gd {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace gd

namespace LW {

class UIDialogSystemPanel : public BaseUI {
  public:
    static constexpr float TypingSeconds = 4.5f;

    DataSetDict<contantData> ContantData;
    DataSetDict<storyData> StoryData;
    std::vector<std::string> contants;
    int storyType = 0;
    int levelID = 0;
    bool IsShow = false;
    bool IsNew = false;
    bool IsDoText = false;
    int intStep = 0;
    gd::Ref<gd::Button> DialogBtn;
    gd::Ref<gd::Toggle> VirtualletImage_L;
    gd::Ref<gd::Toggle> VirtualletImage_R;
    gd::Ref<gd::Text> ConversationalText;
    gd::Ref<gd::Text> InfoText_L;
    gd::Ref<gd::Text> InfoText_R;
    gd::Ref<gd::RectTransform> DialogSystem;
    gd::Ref<gd::RectTransform> Guide;
    gd::Ref<gd::Image> ProfilePhotoImage_L;
    gd::Ref<gd::Image> ProfilePhotoImage_R;
    std::function<void()> DialogAction;

    // args: story type (StoryType or int), level ordinal (int), callback (std::function<void()>).
    void Open(std::vector<std::any> objs) override;
    void Start() override;
    void OnDisable() override;

    void Show();
    void UpdateDialog();
    void ShowVirtuallet(int Pos);
    void OnDialogBtn();
    void NextStep();
    void EndDialog();

    // A line as the player reads it: every "#" becomes ",".
    static std::string DisplayText(std::string contant);

  private:
    // The content row of the current line; null (logged) for an id that is not a number or is
    // missing from the table.
    const contantData* CurrentLine() const;
    void ShowGuideIfMore();
    void ShowSide(gd::Toggle* side, bool on);
};

}  // namespace LW
