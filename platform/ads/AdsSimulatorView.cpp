#include "platform/ads/AdsSimulatorView.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gd {
namespace {

Image* Panel(const std::string& name, Transform* parent, Color color) {
    auto* rt = RectTransform::Create(name, parent);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color(color);
    return img;
}

Text* Label(const std::string& name, Transform* parent, int size, TextAnchor align) {
    auto* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = size;
    text->alignment = align;
    text->color(Color::white());
    text->raycastTarget(false);
    return text;
}

}  // namespace

AdsSimulatorView* AdsSimulatorView::Attach(const std::shared_ptr<AdsSimulator>& sim) {
    auto* root = RectTransform::Create("[AdsSimulator]", nullptr, {720, 1280});
    Object::DontDestroyOnLoad(root->gameObject());
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder(kSortingOrder);
    auto* view = root->gameObject()->AddComponent<AdsSimulatorView>();
    view->simulator = sim;
    std::weak_ptr<AdsSimulator> weak = sim;

    // The banner: a strip along the bottom edge.
    Image* strip = Panel("Banner", root, {0.16f, 0.2f, 0.32f, 1});
    auto* stripRect = static_cast<RectTransform*>(strip->transform());
    stripRect->anchorMin({0, 0});
    stripRect->anchorMax({1, 0});
    stripRect->pivot({0.5f, 0});
    stripRect->sizeDelta({0, kBannerHeight});
    stripRect->anchoredPosition({0, 0});
    strip->gameObject()->AddComponent<Button>()->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->TapBanner();
    });
    view->bannerLabel = Label("BannerLabel", stripRect, 30, TextAnchor::MiddleCenter);
    view->bannerStrip = strip->gameObject();

    // The full-screen advert: a shade over everything, its title, countdown and close button.
    Image* shade = Panel("Overlay", root, {0.04f, 0.04f, 0.08f, 0.94f});
    static_cast<RectTransform*>(shade->transform())->Stretch();
    shade->gameObject()->AddComponent<Button>()->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->TapOverlay();
    });
    view->overlayLabel = Label("OverlayLabel", shade->transform(), 44, TextAnchor::MiddleCenter);
    Text* countdown = Label("Countdown", shade->transform(), 36, TextAnchor::UpperCenter);
    static_cast<RectTransform*>(countdown->transform())->offsetMax({0, -160});
    view->countdownLabel = countdown;
    Image* close = Panel("Close", shade->transform(), {0.85f, 0.85f, 0.9f, 1});
    auto* closeRect = static_cast<RectTransform*>(close->transform());
    closeRect->anchorMin({1, 1});
    closeRect->anchorMax({1, 1});
    closeRect->pivot({1, 1});
    closeRect->sizeDelta({96, 96});
    closeRect->anchoredPosition({-24, -24});
    close->gameObject()->AddComponent<Button>()->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->CloseOverlay();
    });
    Text* x = Label("CloseLabel", closeRect, 56, TextAnchor::MiddleCenter);
    x->color({0.1f, 0.1f, 0.15f, 1});
    x->text("X");
    view->closeButton = close->gameObject();
    view->overlay = shade->gameObject();

    view->Update();
    return view;
}

void AdsSimulatorView::Update() {
    auto sim = simulator.lock();
    const auto banners = sim ? sim->visibleBanners() : std::vector<std::string>{};
    if (auto* strip = bannerStrip.get()) {
        strip->SetActive(!banners.empty());
        if (!banners.empty() && bannerLabel) bannerLabel->text("Advert - " + banners.back());
    }
    const auto shown = sim ? sim->overlay() : std::nullopt;
    if (auto* o = overlay.get()) o->SetActive(shown.has_value());
    if (!shown) return;
    if (overlayLabel)
        overlayLabel->text(std::string(shown->rewarded ? "Rewarded advert" : "Advert") + "\n" +
                           shown->adUnitId);
    if (countdownLabel) {
        const int seconds = static_cast<int>(std::ceil(shown->remaining));
        countdownLabel->text(seconds > 0
                                 ? (shown->rewarded ? "Reward in " : "") + std::to_string(seconds)
                                 : (shown->rewarded ? "Reward granted" : ""));
    }
}

}  // namespace gd
