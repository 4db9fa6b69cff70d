/*
 * Builds the persistent UI root with its layers, then opens and closes panels by class. A Show
 * takes one of three paths: it re-opens a live panel, joins a load in progress, or starts a load
 * whose completion parents the panel, records it and replays the queued Opens. The panels map
 * holds what is open and pending_ what is loading, both keyed by type. InIt has to run before the
 * first Show, or there are no layers to parent panels to.
 */
#include "framework/ui/UIComponent.h"

#include "platform/assets/Addressables.h"
#include "platform/assets/Prefab.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIComponent, LW::BaseComponent);

gd::GameObject* UIComponent::BuildFallbackRoot() {
    // Without its template the game still needs somewhere to put panels.
    auto* root = gd::GameObject::Create(UIDefine::ParentName);
    // InIt looks the camera up by this exact name, but the canvas and event system by component
    // type.
    auto* cam = gd::GameObject::Create("Main Camera", root->transform());
    cam->AddComponent<gd::Camera>();
    auto* canvasRect = gd::RectTransform::Create("Canvas", root->transform(), {720, 1280});
    canvasRect->gameObject()->AddComponent<gd::Canvas>();
    canvasRect->gameObject()->AddComponent<gd::CanvasScaler>();
    gd::GameObject::Create("EventSystem", root->transform())->AddComponent<gd::EventSystem>();
    return root;
}

void UIComponent::InIt() {
    gd::GameObject* root = nullptr;
    if (auto prefab = gd::Resources::Load<gd::PrefabAsset>(UIDefine::ParentName)) {
        root = gd::PrefabLoader::Instantiate(*prefab, nullptr);
    } else {
        gd::Debug::LogError("the UI root template \"" + UIDefine::ParentName +
                            "\" is missing; building a bare one");
        root = BuildFallbackRoot();
    }
    root->name(UIDefine::ParentName);
    canvas = gd::Ref<gd::Canvas>(root->GetComponentInChildren<gd::Canvas>());
    if (gd::Transform* cam = root->transform()->Find("Main Camera"))
        MainCamera = gd::Ref<gd::Camera>(cam->GetComponent<gd::Camera>());
    gd::Object::DontDestroyOnLoad(root);
    eventSystem = gd::Ref<gd::EventSystem>(root->GetComponentInChildren<gd::EventSystem>());
    // Without a canvas the levels map stays empty, and ShowPanel then leaves new panels
    // unparented.
    if (!canvas) {
        gd::Debug::LogError("the UI root has no canvas; panels will not show");
        return;
    }
    // The order matters: each layer is made the last sibling in turn, which leaves High on top.
    for (enmUILevel level : {enmUILevel::Low, enmUILevel::Middle, enmUILevel::High}) {
        // Indexed by the enum's value, so the texts must keep the order of enmUILevel.
        static const char* names[] = {"Low", "Middle", "High"};
        auto* layer =
            gd::RectTransform::Create(names[static_cast<int>(level)], canvas->transform());
        layer->SetAsLastSibling();
        // Anchors at opposite corners with zero offsets stretch the layer over the whole canvas at
        // any size.
        layer->anchorMin({0, 0});
        layer->anchorMax({1, 1});
        layer->offsetMin({0, 0});
        layer->offsetMax({0, 0});
        layer->anchoredPosition3D({0, 0, 0});
        layer->localScale({1, 1, 1});
        levels[level] = gd::Ref<gd::Transform>(layer);
    }
    gd::Debug::Log("UICanvas初始化完成!");
}

void UIComponent::ShowPanel(std::type_index type, const std::string& name,
                            std::vector<std::any> objs,
                            std::function<BaseUI*(gd::GameObject*)> attach) {
    // An entry whose node has been destroyed elsewhere does not count as open; the panel is loaded
    // again and the entry replaced.
    if (auto it = panels.find(type); it != panels.end() && it->second.obj) {
        it->second.obj->SetActive(true);
        it->second.uI->Open(std::move(objs));
        return;
    }
    // A Show while the panel's asset loads joins that load and opens the panel once more.
    if (auto p = pending_.find(type); p != pending_.end()) {
        p->second->opens.push_back(std::move(objs));
        return;
    }
    // ClassName returns an empty text for a type the registry does not know.
    if (name.empty()) {
        gd::Debug::LogError("a panel class is not registered, so it has no asset name");
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->opens.push_back(std::move(objs));
    // Recorded before the load starts, so that any further Show of this type finds it and queues
    // its arguments.
    pending_[type] = pending;
    // For UILoadingPanel this gives Bundle/UIPrefab/UILoadingPanel.prefab.
    const std::string address = UIDefine::ResourcesPath + name + ".prefab";
    auto handle = gd::Addressables::InstantiateAsync(address);
    handle.Completed([this, type, name, address, pending,
                      attach](gd::AssetHandle<gd::GameObject> h) {
        // Removed before any Open or continuation runs: a Show made from inside one must not
        // append to the list being walked below. The comparison makes sure that only this load's
        // own entry goes.
        if (auto p = pending_.find(type); p != pending_.end() && p->second == pending)
            pending_.erase(p);
        gd::GameObject* go = h.Result().get();
        if (!go) {
            gd::Debug::LogError("panel asset not found: " + address);
            // Nothing is registered and no Open runs. A caller that handed the panel what to do
            // once it closes waits on that; a panel that could not open has closed, so those
            // continuations run now and the game goes on without the panel.
            for (const auto& args : pending->opens)
                for (const std::any& arg : args) {
                    // any_cast matches the exact stored type, so a lambda has to be wrapped in a
                    // std::function<void()> before it is passed to Show; a bare one is skipped
                    // here.
                    if (auto* next = std::any_cast<std::function<void()>>(&arg); next && *next)
                        (*next)();
                    else if (auto* plain = std::any_cast<void (*)()>(&arg); plain && *plain)
                        (*plain)();
                }
            return;
        }
        go->name(name);
        BaseUI* ui = attach(go);
        // The level is known only now that the panel object exists, so the layer is chosen after
        // loading.
        auto layer = levels.find(ui->level);
        if (layer != levels.end() && layer->second)
            go->transform()->SetParent(layer->second.get(), false);
        // Registered before the Opens, so an Open can already Get, Show or Hide its own panel.
        panels[type] = UIData{gd::Ref<BaseUI>(ui), gd::Ref<gd::GameObject>(go), enmUILevel::Low};
        go->SetActive(true);
        gd::Ref<BaseUI> alive(ui);
        for (auto& args : pending->opens) {
            // An earlier Open may have hidden the panel and so destroyed it; the remaining Opens
            // are then dropped.
            if (!alive) break;
            ui->Open(args);
        }
    });
}

void UIComponent::HidePanel(std::type_index type) {
    auto it = panels.find(type);
    if (it == panels.end()) return;
    gd::GameObject* go = it->second.obj.get();
    // The entry goes first, so code that runs during deactivation or release already sees the
    // panel as closed. The node pointer was taken above because the erase invalidates the
    // iterator.
    panels.erase(it);
    if (!go) return;
    go->SetActive(false);
    // Destroy is the fallback for a node that Addressables does not release as one of its
    // instances.
    if (!gd::Addressables::ReleaseInstance(go)) gd::Object::Destroy(go);
}

std::vector<gd::GameObject*> UIComponent::CreatCopies(const std::string& resourecsName,
                                                      gd::Transform* partner, int num) {
    std::vector<gd::GameObject*> out;
    auto prefab = gd::Resources::Load<gd::PrefabAsset>(resourecsName);
    if (!prefab) {
        gd::Debug::LogError("widget template not found: " + resourecsName);
        return out;
    }
    // A num of zero or less gives an empty list.
    for (int i = 0; i < num; ++i) out.push_back(gd::PrefabLoader::Instantiate(*prefab, partner));
    return out;
}

}  // namespace LW
