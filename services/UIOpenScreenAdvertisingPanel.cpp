/*
 * Shows the promotion as a pop-up (mode 0) or full screen (mode 1). Open picks the layout, wires
 * its buttons, measures the picture's frame and then starts a coroutine that shows the packaged
 * picture and, if the promotion list names one, a downloaded picture in its place. Taps lead
 * through the handlers to a link that is checked before the browser gets it. The mode kept in scr_
 * also selects the link, the event's source label and the texture address released on destruction,
 * so it must not change while the panel is open.
 */
#include "services/UIOpenScreenAdvertisingPanel.h"

#include <algorithm>
#include <cctype>

#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/assets/Sprite.h"
#include "platform/device/Browser.h"
#include "platform/device/Device.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Display.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/FeaRules.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "services/ServiceSettings.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIOpenScreenAdvertisingPanel, LW::BaseUI);

namespace {

// Holds the replacement draw set by SetDraw for all panels; while it is empty, ColseRandom uses
// the random generator.
std::function<int()>& Draw() {
    static std::function<int()> draw;
    return draw;
}

GoogleMobileorFirebaseComponent* Google() {
    return GameEntity::Google();
}

// Entry `m` of the promotion list, or none.
const ScreenData* Entry(int m) {
    auto* google = Google();
    // The list can be absent, for instance before the recommendation has been answered, so callers
    // must handle null; a null entry inside the list gives null too.
    if (!google || !google->screenData || !google->screenData->data) return nullptr;
    const auto& list = *google->screenData->data;
    if (m < 0 || static_cast<size_t>(m) >= list.size()) return nullptr;
    return list[static_cast<size_t>(m)].get();
}

// Searching backwards from position 0 tests the prefix alone. The match is case-sensitive, so an
// upper-case scheme is refused.
bool IsWebAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// A store package name: letters, digits, '_' and '.', nothing else.
bool IsPackageName(const std::string& s) {
    if (s.empty() || s.size() > 255) return false;
    // The unsigned type matters: isalnum is undefined for negative values, which plain char can
    // yield for non-ASCII bytes.
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_' && c != '.') return false;
    return true;
}

}  // namespace

UIOpenScreenAdvertisingPanel::UIOpenScreenAdvertisingPanel() {
    mode = {"pop", "full"};
    const std::string link =
        ServiceSettings::PromotionBaseUrl() +
        "/?utm_source=tally58-gp-home&utm_medium=app&utm_campaign=tally58-gp-home";
    // Fallback links indexed by mode, used when the list entry has no jump of its own.
    jump = {link, link};
    level = enmUILevel::High;
}

void UIOpenScreenAdvertisingPanel::SetDraw(std::function<int()> draw) {
    Draw() = std::move(draw);
}

// Registering and releasing the downloaded texture both build the address here, so they agree as
// long as they pass the same mode.
std::string UIOpenScreenAdvertisingPanel::DownloadAddress(int m) {
    return "download/AppOpenUI/" + std::to_string(m);
}

void UIOpenScreenAdvertisingPanel::Open(std::vector<std::any> objs) {
    int m = 0;
    if (!objs.empty()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
        // argument leaves mode 0.
        if (const int* v = std::any_cast<int>(&objs[0])) m = *v;
    }
    if (m != 0 && m != 1) {
        gd::Debug::LogError("UIOpenScreenAdvertisingPanel: no layout for mode " +
                            std::to_string(m) + ", the pop-up is used");
        m = 0;
    }
    scr_ = m;
    gd::Debug::Log(std::to_string(m));

    const std::string root = "mode_" + std::to_string(m);
    gd::Button* layout = GetObj<gd::Button>(root);
    if (layout) {
        layout->gameObject()->SetActive(true);
        layout->onClick.AddListener([this] { HandlerA(); });
    }
    gd::Button* picture = GetObj<gd::Button>("mode");
    modeBtn = gd::Ref<gd::Button>(picture);
    // The picture goes under the open layout, below its close button.
    if (picture && layout) {
        picture->transform()->SetParent(layout->transform(), false);
        picture->transform()->SetSiblingIndex(0);
    }
    // The pop-up's frame is the picture's own rectangle; the full-screen picture fills the
    // layout.
    gd::RectTransform* frame = nullptr;
    if (picture) frame = gd::RectTransform::Of((m == 0 || !layout ? picture : layout)->transform());
    // Measured before any picture is shown, because ShowPicture resizes the picture's rectangle
    // and later fits need the original frame.
    if (frame) frame_ = frame->size();
    if (auto* google = Google()) google->AnalyticsLogEvent("AppsMoreShow");
    if (picture) picture->onClick.AddListener([this] { HandlerB(); });
    if (gd::Button* close = GetObj<gd::Button>(root + "_Close")) {
        if (auto* rect = gd::RectTransform::Of(close->transform()); rect && m == 0) {
            close_ = gd::Ref<gd::RectTransform>(rect);
            // Keeps the button's offset from the frame's corner: with a 600x800 frame and the
            // button at (280, 390), the offset is (-20, -10).
            closeFromCorner_ = rect->anchoredPosition() - frame_ * 0.5f;
        }
        close->gameObject()->SetActive(true);
        close->onClick.AddListener([this] { HandlerC(); });
    }
    // Started last, since the coroutine relies on the button, frame and corner offset set above.
    StartCoroutine(openUI(m));
}

void UIOpenScreenAdvertisingPanel::OnDestroy() {
    // Each resource is released only if it was obtained: the handle may never have been set, and
    // the texture exists only after a successful registration.
    if (packaged_.IsValid()) gd::Addressables::Release(packaged_);
    if (downloaded_) gd::Textures::Release(DownloadAddress(scr_));
}

void UIOpenScreenAdvertisingPanel::Hide() {
    if (auto* ui = GameEntity::UI()) ui->Hide<UIOpenScreenAdvertisingPanel>();
}

// A tap on the layout outside the picture dismisses the pop-up, while in full screen it opens the
// link and leaves the panel up.
void UIOpenScreenAdvertisingPanel::HandlerA() {
    if (scr_ == 0) {
        Hide();
        return;
    }
    OpenLink();
}

void UIOpenScreenAdvertisingPanel::HandlerB() {
    OpenLink();
    Hide();
    ClickEvent();
}

void UIOpenScreenAdvertisingPanel::HandlerC() {
    Hide();
    // True means the close is just a close; otherwise the tap is treated like one on the picture
    // and is reported as a click.
    if (ColseRandom()) return;
    OpenLink();
    ClickEvent();
}

bool UIOpenScreenAdvertisingPanel::ColseRandom() {
    // The first call fetches the stored function, the second runs it.
    const int r = Draw() ? Draw()() : gd::Random::Range(0, 101);
    gd::Debug::Log("关闭弹窗随机数：" + std::to_string(r));
    auto* google = Google();
    // Without the component or its configuration the rule receives null and has to decide on that.
    const Fea* fea = google && google->root ? google->root->fea.get() : nullptr;
    return FeaRules::CloseOnly(fea, r);
}

std::string UIOpenScreenAdvertisingPanel::JumpOf(int m) const {
    // Any mode but 1 uses the first link, which keeps the index within the two fallbacks.
    const size_t i = m == 1 ? 1 : 0;
    if (const ScreenData* e = Entry(static_cast<int>(i)); e && e->jump) return *e->jump;
    return jump[i];
}

std::optional<std::string> UIOpenScreenAdvertisingPanel::BrowserAddress(const std::string& link) {
    if (IsWebAddress(link)) {
        if (!gd::Browser::IsOpenable(link)) return std::nullopt;
        return link;
    }
    // The store's own address names an app; without the store app, its web page shows it.
    static const std::string market = "market://details?id=";
    if (link.rfind(market, 0) == 0) {
        const std::string id = link.substr(market.size());
        // The whole rest of the link must be a package name: "com.foo.bar" passes, but
        // "com.foo.bar&x=1" fails on '&' and the link is refused.
        if (IsPackageName(id)) return "https://play.google.com/store/apps/details?id=" + id;
    }
    return std::nullopt;
}

void UIOpenScreenAdvertisingPanel::OpenLink() {
    const std::string link = JumpOf(scr_);
    auto address = BrowserAddress(link);
    if (!address) {
        gd::Debug::LogError("promotion link refused (not a web or store address): " + link);
        return;
    }
    // Without a browser to open it the player still gets the address, to type it in.
    if (!gd::Browser::OpenURL(*address))
        if (auto* ui = GameEntity::UI()) ui->Show<UIGeneralPromptPanel>(*address);
}

void UIOpenScreenAdvertisingPanel::ClickEvent() {
    const ScreenData* first = Entry(0);
    const bool listed = Google() && Google()->screenData;
    std::string package = "Quillmere";
    // The package comes from entry 0 in both modes, even when the link opened was that of entry 1.
    if (listed && first && first->packageName) package = *first->packageName;
    const std::string net =
        gd::Device::internetReachability() == gd::NetworkReachability::NotReachable ? "n0" : "n1";
    if (auto* google = Google())
        google->AnalyticsLogEvent("AppsIconClick", {{"packagename", package},
                                                    {"source", scr_ == 1 ? "splash" : "home"},
                                                    {"netStatus", net}});
}

void UIOpenScreenAdvertisingPanel::ShowPicture(const gd::Sprite& sprite) {
    gd::Button* btn = modeBtn.get();
    auto* image = btn ? btn->GetComponent<gd::Image>() : nullptr;
    // The button is held by a Ref and looked up afresh, as this also runs after the coroutine's
    // waits, when it may be gone.
    if (!image) return;
    image->SetSprite(sprite);
    image->SetAlpha(1);
    // Resets the size to the new picture's own, so a second picture is not scaled on top of the
    // first one's fit.
    image->SetNativeSize();
    // Whatever size a picture comes in, it fills its frame as far as its aspect allows, and
    // the pop-up's close button stays at its corner.
    auto* rect = gd::RectTransform::Of(image->transform());
    if (!rect) return;
    const gd::Vector2 native = rect->size();
    // Zero sizes would divide by zero or shrink the picture to nothing.
    if (native.x <= 0 || native.y <= 0 || frame_.x <= 0 || frame_.y <= 0) return;
    // The smaller ratio keeps the whole picture inside: 1200x800 in a 600x800 frame gives min(0.5,
    // 1) = 0.5, hence 600x400. A ratio above 1 enlarges small pictures.
    const float k = std::min(frame_.x / native.x, frame_.y / native.y);
    rect->sizeDelta(rect->sizeDelta() + native * (k - 1));
    // With that 600x400 picture and an offset of (-20, -10), the button lands at (280, 190). In
    // full screen close_ is unset and the button stays put.
    if (gd::RectTransform* close = close_.get())
        close->anchoredPosition(rect->size() * 0.5f + closeFromCorner_);
}

gd::Routine UIOpenScreenAdvertisingPanel::openUI(int m) {
    packaged_ = gd::Addressables::LoadAssetAsync<gd::Sprite>(
        "Bundle/AppOpenUI/" + mode[static_cast<size_t>(m)] + "0.png");
    co_await gd::WaitForOperation{packaged_.operation()};
    if (auto sprite = packaged_.Result()) ShowPicture(*sprite);

    // Looked up after the wait, so a list that arrived while the packaged picture was loading is
    // still used. From here on, every early return leaves the packaged picture showing.
    const ScreenData* entry = Entry(m);
    if (!entry || !entry->url) co_return;
    // Copied because the list may be replaced during the download, which would leave a reference
    // dangling.
    const std::string url = *entry->url;
    if (!IsWebAddress(url)) {
        gd::Debug::Log("promotion picture refused (not a web address): " + url);
        co_return;
    }
    auto download = gd::WebRequest::Get(url, gd::WebAnswer::Picture)->Send();
    co_await gd::WaitForOperation{download};
    if (!download->succeeded()) {
        gd::Debug::Log(download->error().empty() ? "promotion picture download failed"
                                                 : download->error());
        co_return;
    }
    // Refers into the request, which the local download handle keeps alive until the decode is
    // done.
    const std::string& bytes = download->data();
    std::string error;
    gd::SurfacePtr picture(
        gd::PictureDecoder::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                   gd::PictureLimits{}, error));
    if (!picture) {
        gd::Debug::Log("promotion picture " + url + " unusable: " + error);
        co_return;
    }
    const std::string address = DownloadAddress(m);
    if (!gd::Textures::Register(address, picture.get())) {
        gd::Debug::Log("promotion picture " + url + " could not be kept");
        co_return;
    }
    // Set only once registration succeeded, so that OnDestroy releases exactly what was
    // registered.
    downloaded_ = true;
    gd::Sprite sprite{address, picture->w, picture->h};
    ShowPicture(sprite);
}

}  // namespace LW
