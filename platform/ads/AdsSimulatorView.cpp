/*
 * Draws the simulator's adverts and passes the player's taps back to it. Attach builds the whole
 * tree of widgets once, a banner strip and a veil with a card on it, and stores references to the
 * parts that change. Update then polls the simulator and copies its state into those parts, so no
 * events are needed to keep the picture current. The view and its button listeners hold the
 * simulator weakly: once it is gone, taps do nothing and Update hides both adverts. Where a
 * picture is not in the content, plain colours take its place.
 */
#include "platform/ads/AdsSimulatorView.h"

#include <algorithm>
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

// The game's palette.
constexpr Color kInk{0.231f, 0.141f, 0.220f, 1};
constexpr Color kCream{1, 0.957f, 0.855f, 1};
constexpr Color kOrange{0.878f, 0.376f, 0.122f, 1};
constexpr Color kCoral{1, 0.353f, 0.373f, 1};
constexpr Color kPlum{0.431f, 0.227f, 0.4f, 1};

// The card is the framed panel at 85 %: its warm header band is the top 85 units.
constexpr Vector2 kCardSize{544, 646};
constexpr float kHeaderHeight = 85;

// Both anchors sit on the same point, so the size stays fixed whatever the parent's, and
// `position` runs from that point to the box's centre.
RectTransform* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size,
                   Vector2 position) {
    auto* rt = RectTransform::Create(name, parent, size);
    rt->anchorMin(anchor);
    rt->anchorMax(anchor);
    rt->pivot({0.5f, 0.5f});
    rt->sizeDelta(size);
    rt->anchoredPosition(position);
    return rt;
}

// Leaves placement to the caller, which sets anchors or stretches the result.
Image* Panel(const std::string& name, Transform* parent, Color color) {
    auto* rt = RectTransform::Create(name, parent);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color(color);
    return img;
}

// Shows the game's picture when the content has it, else a plain rectangle of `fallback`.
bool Dress(Image* img, const char* address, Color fallback) {
    // The white tint shows the picture in its own colours. The result tells the caller whether it
    // must add details the picture would have brought, such as the header band or the X.
    if (Image::SpriteSize(address)) {
        img->sprite(address);
        img->color(Color::white());
        return true;
    }
    img->color(fallback);
    return false;
}

Text* Label(RectTransform* rt, int size, TextAnchor align, Color color,
            const char* font = "default") {
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->font = font;
    text->fontSize = size;
    text->alignment = align;
    text->color(color);
    // Text takes no taps, so they go to whatever lies behind it.
    text->raycastTarget(false);
    // Placement ids come from the settings: shown as typed, never read as markup.
    text->supportRichText = false;
    return text;
}

Text* Label(const std::string& name, Transform* parent, int size, TextAnchor align) {
    auto* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    return Label(rt, size, align, Color::white());
}

// A line of the card, `top` units below its upper edge.
Text* CardLine(const std::string& name, Transform* card, float top, float height, int size,
               Color color, const char* font = "default") {
    // The box is placed by its centre, hence the half height: the countdown line, top 270 and
    // height 80, gets y = -310. The width is 544 - 64 = 480, which leaves 32 units on each side.
    auto* rt = Box(name, card, {0.5f, 1}, {kCardSize.x - 64, height}, {0, -top - height / 2});
    return Label(rt, size, TextAnchor::MiddleCenter, color, font);
}

}  // namespace

AdsSimulatorView* AdsSimulatorView::Attach(const std::shared_ptr<AdsSimulator>& sim) {
    auto* root = RectTransform::Create("[AdsSimulator]", nullptr, {720, 1280});
    // Keeps the view through scene changes, since adverts do not belong to a scene.
    Object::DontDestroyOnLoad(root->gameObject());
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder(kSortingOrder);
    auto* view = root->gameObject()->AddComponent<AdsSimulatorView>();
    view->simulator = sim;
    // Captured by the listeners in place of `sim`, so the buttons do not keep the simulator alive.
    std::weak_ptr<AdsSimulator> weak = sim;

    // The banner: a strip along the bottom edge.
    Image* strip = Panel("Banner", root, {0.16f, 0.2f, 0.32f, 1});
    auto* stripRect = static_cast<RectTransform*>(strip->transform());
    // Anchored to both lower corners, the strip follows the canvas width: a sizeDelta of 0 across
    // means exactly as wide as the parent. The pivot on the lower edge makes it grow upwards from
    // the bottom.
    stripRect->anchorMin({0, 0});
    stripRect->anchorMax({1, 0});
    stripRect->pivot({0.5f, 0});
    stripRect->sizeDelta({0, kBannerHeight});
    stripRect->anchoredPosition({0, 0});
    strip->gameObject()->AddComponent<Button>()->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->TapBanner();
    });
    view->bannerLabel = Label("BannerLabel", stripRect, 30, TextAnchor::MiddleCenter);
    view->bannerLabel->supportRichText = false;
    view->bannerStrip = strip->gameObject();

    // The full-screen advert: a veil over everything (a tap on it is a click on the advert)
    // and the card in the middle. Taps on the card's pictures and lines reach the veil.
    Image* veil = Panel("Overlay", root, {kInk.r * 0.45f, kInk.g * 0.45f, kInk.b * 0.45f, 0.92f});
    static_cast<RectTransform*>(veil->transform())->Stretch();
    veil->gameObject()->AddComponent<Button>()->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->TapOverlay();
    });
    view->overlay = veil->gameObject();

    RectTransform* cardRect = Box("Card", veil->transform(), {0.5f, 0.5f}, kCardSize, {0, 40});
    auto* cardImage = cardRect->gameObject()->AddComponent<Image>();
    // Without the picture the card is cream, and the white title would be lost on it; the orange
    // band has the same height as the title's line and lies behind it.
    if (!Dress(cardImage, kCardPicture, kCream)) {
        auto* band = Box("Header", cardRect, {0.5f, 1}, {kCardSize.x, kHeaderHeight},
                         {0, -kHeaderHeight / 2});
        auto* bandImage = band->gameObject()->AddComponent<Image>();
        bandImage->color(kOrange);
        bandImage->raycastTarget(false);
    }
    view->card = cardRect->gameObject();

    view->titleLabel = CardLine("Title", cardRect, 0, kHeaderHeight, 40, Color::white(), "bold");
    view->overlayLabel = CardLine("OverlayLabel", cardRect, 118, 56, 36, kInk, "bold");
    Text* caption = CardLine("Caption", cardRect, 176, 34, 24, {kInk.r, kInk.g, kInk.b, 0.6f});
    caption->text("Desktop advert stand-in");
    view->countdownLabel = CardLine("Countdown", cardRect, 270, 80, 52, kInk, "bold");

    // With its centre 410 below the card's top and a height of 42, the bar covers 389 to 431,
    // between the countdown line, which ends at 350, and the hint, which starts at 470.
    RectTransform* bar = Box("Bar", cardRect, {0.5f, 1}, {440, 42}, {0, -410});
    auto* barImage = bar->gameObject()->AddComponent<Image>();
    Dress(barImage, kBarPicture, kPlum);
    barImage->raycastTarget(false);
    // Smaller than the bar by 10 and 12 units, so a rim of 5 at the sides and 6 above and below
    // stays visible.
    RectTransform* fill = Box("BarFill", bar, {0.5f, 0.5f}, {430, 30}, {0, 0});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    Dress(fillImage, kBarFillPicture, kOrange);
    // The filled type is what makes fillAmount cut the image across its width; Update drives that
    // value.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillOrigin = 0;
    fillImage->raycastTarget(false);
    // The fill is a child of the bar, so hiding this object hides both.
    view->countdownBar = bar->gameObject();
    view->countdownFill = fillImage;

    view->hintLabel = CardLine("Hint", cardRect, 470, 96, 28, {kInk.r, kInk.g, kInk.b, 0.8f});

    // The close button sits on the card's upper right corner, half over the veil.
    RectTransform* closeRect = Box("Close", cardRect, {1, 1}, {84, 84}, {-10, -10});
    auto* closeImage = closeRect->gameObject()->AddComponent<Image>();
    if (!Dress(closeImage, kClosePicture, kCoral)) {
        Text* x = Label("CloseLabel", closeRect, 52, TextAnchor::MiddleCenter);
        x->font = "bold";
        x->text("X");
    }
    closeRect->gameObject()->AddComponent<Button>()->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->CloseOverlay();
    });
    view->closeButton = closeRect->gameObject();

    // Run once by hand so that the freshly built strip and veil are hidden at once when there is
    // nothing to show.
    view->Update();
    return view;
}

void AdsSimulatorView::Update() {
    auto sim = simulator.lock();
    const auto banners = sim ? sim->visibleBanners() : std::vector<std::string>{};
    if (auto* strip = bannerStrip.get()) {
        strip->SetActive(!banners.empty());
        // The list is in creation order, so the last id is the newest banner, the one a tap goes
        // to.
        if (!banners.empty() && bannerLabel) bannerLabel->text("Advert - " + banners.back());
    }
    const auto shown = sim ? sim->overlay() : std::nullopt;
    if (auto* o = overlay.get()) o->SetActive(shown.has_value());
    // The card's texts keep their old values while the veil is hidden and are rewritten as soon as
    // an advert is up.
    if (!shown) return;
    const bool rewarded = shown->rewarded;
    // Rounded up, so 4.2 s left reads as 5 and 0 appears only when the time is really over;
    // `running` therefore stays true through the last fraction of a second.
    const int seconds = static_cast<int>(std::ceil(shown->remaining));
    const bool running = seconds > 0;
    if (titleLabel) titleLabel->text(rewarded ? "Rewarded advert" : "Advert");
    if (overlayLabel) overlayLabel->text(shown->adUnitId);
    if (countdownLabel) {
        // Without closing by itself the overlay waits for its button once the time is up.
        const char* interstitial = sim->options().autoClose ? "Closes in " : "Ends in ";
        // An interstitial whose time is up gets an empty line, since it has no reward to announce.
        countdownLabel->text(running ? (rewarded ? "Reward in " : interstitial) +
                                           std::to_string(seconds)
                                     : (rewarded ? "Reward granted" : ""));
    }
    if (auto* bar = countdownBar.get()) bar->SetActive(running);
    if (auto* fill = countdownFill.get()) {
        // Looked up by placement id, because the overlay state carries only the seconds left.
        const double total = sim->options().For(shown->adUnitId).countdown;
        // The bar drains as time passes: 3 s left of 5 gives 0.6. A countdown of 0 would divide by
        // zero, so it gives an empty bar instead.
        fill->fillAmount(
            total > 0 ? static_cast<float>(std::clamp(shown->remaining / total, 0.0, 1.0)) : 0.0f);
    }
    if (hintLabel)
        hintLabel->text(!running   ? "Close it to go back to the game"
                        : rewarded ? "Closing it now gives no reward"
                                   : "Tap the card to open the advert");
}

}  // namespace gd
