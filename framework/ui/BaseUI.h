#pragma once
// The base of every panel: its node, rectangle, child index and layer, and Open, which
// receives the arguments of UIComponent::Show.
#include <any>
#include <string>
#include <vector>

#include "framework/ui/ObjectList.h"
#include "framework/ui/UIDefine.h"
#include "platform/engine/GameObject.h"

namespace gd {
class RectTransform;
}

namespace LW {

class BaseUI : public gd::Behaviour {
  public:
    gd::Ref<ObjectList> objs;
    gd::Ref<gd::Transform> tra;
    gd::Ref<gd::RectTransform> rect;
    enmUILevel level = enmUILevel::Middle;

    // Panels that override it call the base first.
    void Awake() override;
    virtual void Open(std::vector<std::any> objs) { (void)objs; }

    template <class T>
    T* GetObj(const std::string& name) {
        ObjectList* list = objs.get();
        return list ? list->GetComponent<T>(name) : nullptr;
    }
};

}  // namespace LW
