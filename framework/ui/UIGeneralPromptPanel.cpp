/*
 * Shows a short text that floats up and fades out. Open takes the text from its first argument,
 * and ShowPrompt spawns a pooled copy of the template, resets it, and starts a move and a fade
 * side by side. The end of the fade returns the copy to the pool.
 */
#include "framework/ui/UIGeneralPromptPanel.h"

#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectPool.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIGeneralPromptPanel, LW::BaseUI);
GD_REGISTER_FIELDS(LW::UIGeneralPromptPanel,
                   gd::Field("Prompt", &LW::UIGeneralPromptPanel::Prompt));

namespace {
// Accepts a std::string or a const char*, the type a string literal decays to inside std::any;
// anything else gives an empty text.
std::string TextOf(const std::any& a) {
    if (auto* s = std::any_cast<std::string>(&a)) return *s;
    if (auto* c = std::any_cast<const char*>(&a)) return *c;
    return {};
}

}  // namespace

void UIGeneralPromptPanel::Open(std::vector<std::any> objs) {
    ShowPrompt(objs.empty() ? std::string() : TextOf(objs[0]));
}

void UIGeneralPromptPanel::ShowPrompt(const std::string& res) {
    gd::GameObject* copy = Prompt ? gd::ObjectPool::Spawn(Prompt.get(), transform()) : nullptr;
    if (!copy) {
        gd::Debug::LogError("UIGeneralPromptPanel has no Prompt template");
        return;
    }
    copy->transform()->SetParent(transform(), false);
    copy->SetActive(true);
    // A reused copy still has the raised position and zero alpha of its last run, so both are
    // reset before the tweens start.
    copy->transform()->localScale({1, 1, 1});
    copy->transform()->localPosition({0, 0, 0});
    if (auto* text = copy->GetComponentInChildren<gd::Text>()) text->text(res);
    // From y 0 to 100, with the same duration as the fade.
    gd::DOLocalMoveY(copy->transform(), copy->transform()->localPosition().y + 100, 1);
    if (auto* image = copy->GetComponent<gd::Image>()) {
        image->SetAlpha(1);
        // The copy may be destroyed before the fade ends, so the callback holds a checked
        // reference.
        gd::Ref<gd::GameObject> ref(copy);
        gd::DOFade(image, 0, 1)->OnComplete([ref] {
            if (ref) gd::ObjectPool::Despawn(ref.get());
        });
    }
}

}  // namespace LW
