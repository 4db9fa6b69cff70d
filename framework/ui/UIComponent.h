#pragma once
// The panel manager: the UI root (persistent), three full-screen layers under its canvas, and
// the open panels, at most one per class. Show creates a panel from
// "Bundle/UIPrefab/<class>.prefab" (in a later frame) or re-opens the open one; Hide destroys it,
// so panels keep no state. A callable argument of Show (a std::function<void()> or a plain
// function) is what the caller does once the panel closes: when the panel's asset cannot be loaded,
// the manager runs it.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/BaseComponent.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/UIDefine.h"
#include "framework/util/NodeExtension.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace gd {
class Camera;
class Canvas;
class EventSystem;
}  // namespace gd

namespace LW {

class UIComponent : public BaseComponent {
  public:
    std::map<std::type_index, UIData> panels;
    std::map<enmUILevel, gd::Ref<gd::Transform>> levels;
    gd::Ref<gd::EventSystem> eventSystem;
    gd::Ref<gd::Canvas> canvas;
    gd::Ref<gd::Camera> MainCamera;

    void InIt() override;

    template <class T, class... Args>
    void Show(Args&&... args) {
        ShowPanel(typeid(T), ClassName<T>(),
                  std::vector<std::any>{std::any(std::forward<Args>(args))...},
                  [](gd::GameObject* go) -> BaseUI* { return SceneObjectExtension::Get<T>(go); });
    }
    // Show with the arguments already in a list.
    template <class T>
    void ShowWith(std::vector<std::any> objs) {
        ShowPanel(typeid(T), ClassName<T>(), std::move(objs),
                  [](gd::GameObject* go) -> BaseUI* { return SceneObjectExtension::Get<T>(go); });
    }
    template <class T>
    void Hide() {
        HidePanel(typeid(T));
    }
    template <class T>
    T* Get() {
        auto it = panels.find(typeid(T));
        return it == panels.end() ? nullptr : dynamic_cast<T*>(it->second.uI.get());
    }
    // `num` unregistered copies of the built-in template `resourecsName` under `partner`;
    // copy i is opened with objs[i] when there is one.
    template <class T>
    std::vector<T*> Creat(const std::string& resourecsName, gd::Transform* partner, int num,
                          std::vector<std::any> objs = {}) {
        std::vector<T*> out;
        for (gd::GameObject* go : CreatCopies(resourecsName, partner, num)) {
            T* t = SceneObjectExtension::Get<T>(go);
            const size_t i = out.size();
            if (i < objs.size()) t->Open({objs[i]});
            out.push_back(t);
        }
        return out;
    }

    // The bare class name a panel is addressed by.
    template <class T>
    static std::string ClassName() {
        const gd::TypeInfo* info = gd::TypeRegistry::Instance().Find<T>();
        return info ? info->name : std::string();
    }

  private:
    struct Pending {
        std::vector<std::vector<std::any>> opens;  // one per Show while the asset loads
    };
    void ShowPanel(std::type_index type, const std::string& name, std::vector<std::any> objs,
                   std::function<BaseUI*(gd::GameObject*)> attach);
    void HidePanel(std::type_index type);
    std::vector<gd::GameObject*> CreatCopies(const std::string& resourecsName,
                                             gd::Transform* partner, int num);
    gd::GameObject* BuildFallbackRoot();

    std::map<std::type_index, std::shared_ptr<Pending>> pending_;
};

}  // namespace LW
