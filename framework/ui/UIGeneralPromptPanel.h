#pragma once
// Floating prompts: each Show starts one more that rises and fades, so several can float.
#include <string>
#include <vector>

#include "framework/ui/BaseUI.h"

namespace LW {

class UIGeneralPromptPanel : public BaseUI {
  public:
    gd::Ref<gd::GameObject> Prompt;  // the template: an image with a text below it

    void Open(std::vector<std::any> objs) override;
    void ShowPrompt(const std::string& res);
};

}  // namespace LW
