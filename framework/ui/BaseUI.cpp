/*
 * Fills a panel's shared references when it wakes and binds its level to the texts Low, Middle and
 * High. UIComponent reads that level to choose the parent layer.
 */
#include "framework/ui/BaseUI.h"

#include "framework/util/NodeExtension.h"
#include "platform/assets/FieldBinding.h"
#include "platform/ui/RectTransform.h"

namespace LW {

GD_REGISTER_TYPE(LW::BaseUI, gd::Behaviour);
GD_REGISTER_FIELDS(LW::BaseUI, gd::EnumField("level", &LW::BaseUI::level,
                                             {{"Low", enmUILevel::Low},
                                              {"Middle", enmUILevel::Middle},
                                              {"High", enmUILevel::High}}));

void BaseUI::Awake() {
    tra = gd::Ref<gd::Transform>(transform());
    rect = gd::Ref<gd::RectTransform>(GetComponent<gd::RectTransform>());
    // GetObj looks names up through this list and returns null while it is unset.
    objs = gd::Ref<ObjectList>(SceneObjectExtension::Get<ObjectList>(gameObject()));
}

}  // namespace LW
