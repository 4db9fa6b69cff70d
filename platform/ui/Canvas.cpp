#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::Canvas, gd::Behaviour);
GD_REGISTER_TYPE(gd::CanvasScaler, gd::Behaviour);
GD_REGISTER_TYPE(gd::CanvasGroup, gd::Behaviour);
GD_REGISTER_TYPE(gd::RectMask2D, gd::Behaviour);

namespace {
struct Entry {
    Ref<Canvas> canvas;
    long long serial;
};
std::vector<Entry>& Enabled() {
    static std::vector<Entry> enabled;
    return enabled;
}
long long nextSerial = 1;

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width),
                y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Canvas* ParentCanvas(const Component& c) {
    const Transform* p = c.transform()->parent();
    return p ? p->gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

// The alpha and raycast blocking that the groups above `go` (excluding it) hand down.
UIDrawContext InheritedContext(const GameObject* go) {
    UIDrawContext ctx;
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) {
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled()) groups.push_back(g);
    }
    // Nearest first: stop after a group that ignores its parents.
    for (const CanvasGroup* g : groups) {
        ctx.alpha *= g->alpha;
        ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return ctx;
}

void WalkObject(const GameObject* go, UIDrawContext ctx, bool isStart,
                const std::function<void(const Graphic&, const UIDrawContext&)>& visit) {
    if (!go->activeSelf()) return;
    if (!isStart)
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->DrawsItself()) return;
    for (auto* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
        ctx.blocksRaycasts =
            g->ignoreParentGroups ? g->blocksRaycasts : ctx.blocksRaycasts && g->blocksRaycasts;
    }
    for (auto& comp : go->components())
        if (auto* g = dynamic_cast<const Graphic*>(comp.get()); g && g->enabled()) visit(*g, ctx);
    UIDrawContext childCtx = ctx;
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* rt = dynamic_cast<const RectTransform*>(go->transform())) {
            const Rect r = rt->worldRect();
            childCtx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
            childCtx.clipped = true;
        }
    const Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        WalkObject(t->GetChild(i)->gameObject(), childCtx, false, visit);
}
}  // namespace

bool GroupsAllowInteraction(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

void Canvas::overrideSorting(bool v) {
    overrideSorting_ = v;
    if (sourceId_) DrawSources::SetOrder(sourceId_, sortingOrder());
}

int Canvas::sortingOrder() const {
    if (isRootCanvas() || overrideSorting_) return sortingOrder_;
    Canvas* p = ParentCanvas(*this);
    return p ? p->sortingOrder() : sortingOrder_;
}

void Canvas::sortingOrder(int v) {
    sortingOrder_ = v;
    if (sourceId_) DrawSources::SetOrder(sourceId_, sortingOrder());
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(*c)) c = p;
    return const_cast<Canvas*>(c);
}

bool Canvas::DrawsItself() const {
    return overrideSorting_ || isRootCanvas();
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->worldCamera) return root->worldCamera.get();
    return Camera::main();
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    auto* rt = dynamic_cast<const RectTransform*>(root->transform());
    return rt ? rt->lossyScale().x : 1.0f;
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) {
        if (!warnedNoRect_)
            Debug::LogError("the canvas on " + name() +
                            " has no rectangle: its children cannot be laid out");
        warnedNoRect_ = true;
        return;
    }
    const float sw = static_cast<float>(Screen::width() > 0 ? Screen::width() : 1);
    const float sh = static_cast<float>(Screen::height() > 0 ? Screen::height() : 1);
    Vector2 size{ReferenceSpace::width, ReferenceSpace::height};
    float unitsToReference = 1;  // reference units per canvas unit
    if (auto* scaler = GetComponent<CanvasScaler>();
        scaler && scaler->enabled() && scaler->screenMatchMode != ScreenMatchMode::Letterbox) {
        const Vector2 ref = scaler->referenceResolution;
        const float rw = ref.x > 0 ? ref.x : ReferenceSpace::width,
                    rh = ref.y > 0 ? ref.y : ReferenceSpace::height;
        float pixelsPerUnit = 1;
        switch (scaler->screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float m = std::clamp(scaler->matchWidthOrHeight, 0.0f, 1.0f);
                pixelsPerUnit = std::exp(std::log(sw / rw) * (1 - m) + std::log(sh / rh) * m);
                break;
            }
            case ScreenMatchMode::Expand:
                pixelsPerUnit = std::min(sw / rw, sh / rh);
                break;
            case ScreenMatchMode::Shrink:
                pixelsPerUnit = std::max(sw / rw, sh / rh);
                break;
            case ScreenMatchMode::Letterbox:
                break;
        }
        size = {sw / pixelsPerUnit, sh / pixelsPerUnit};
        unitsToReference = pixelsPerUnit / ReferenceSpace::scale();
    }
    // Place the canvas so its centre is the reference centre and one canvas unit is
    // unitsToReference reference units in the world.
    const Transform* parent = rt->parent();
    const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    const Vector3 wantScale{ps.x != 0 ? unitsToReference / ps.x : 1,
                            ps.y != 0 ? unitsToReference / ps.y : 1, 1};
    if (!(rt->localScale() == wantScale)) rt->localScale(wantScale);
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->pivot({0.5f, 0.5f});
    if (!(rt->anchorMin() == rt->anchorMax())) rt->anchorMax(rt->anchorMin());
    if (!(rt->sizeDelta() == size)) rt->sizeDelta(size);
    const Vector3 centre{ReferenceSpace::width / 2, ReferenceSpace::height / 2, rt->position().z};
    const Vector3 pos = rt->position();
    if (std::fabs(pos.x - centre.x) > 1e-4f || std::fabs(pos.y - centre.y) > 1e-4f)
        rt->position(centre);
}

void Canvas::RefreshAll() {
    for (Canvas* c : DrawOrder()) c->Refresh();
}

void Canvas::Walk(const std::function<void(const Graphic&, const UIDrawContext&)>& visit) const {
    UIDrawContext ctx = InheritedContext(gameObject());
    WalkObject(gameObject(), ctx, true, visit);
}

void Canvas::Draw(DrawList& out) const {
    Walk([&out](const Graphic& g, const UIDrawContext& ctx) {
        UIDrawContext c = ctx;
        c.list = &out;
        g.Populate(c);
    });
}

std::vector<Canvas*> Canvas::DrawOrder() {
    auto& all = Enabled();
    std::erase_if(all, [](const Entry& e) { return !e.canvas; });
    std::vector<std::pair<Canvas*, long long>> list;
    for (auto& e : all)
        if (e.canvas->DrawsItself() && e.canvas->gameObject()->activeInHierarchy())
            list.emplace_back(e.canvas.get(), e.serial);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder() < b.first->sortingOrder();
    });
    std::vector<Canvas*> out;
    for (auto& p : list) out.push_back(p.first);
    return out;
}

void Canvas::OnEnable() {
    enableSerial_ = nextSerial++;
    Enabled().push_back({Ref<Canvas>(this), enableSerial_});
    Refresh();
    Ref<Canvas> self(this);
    sourceId_ = DrawSources::Add(sortingOrder(), [self](DrawList& out) {
        Canvas* c = self.get();
        if (!c || !c->DrawsItself() || !c->isActiveAndEnabled()) return;
        c->Refresh();
        c->Draw(out);
    });
}

void Canvas::OnDisable() {
    if (sourceId_) DrawSources::Remove(sourceId_);
    sourceId_ = 0;
    std::erase_if(Enabled(),
                  [this](const Entry& e) { return !e.canvas || e.canvas.get() == this; });
}

// The rest of the canvas fields are declared with the other UI fields.
GD_REGISTER_FIELDS(Canvas,
                   EnumField("renderMode", &Canvas::renderMode,
                             std::vector<std::pair<std::string, RenderMode>>{
                                 {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                 {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                 {"WorldSpace", RenderMode::WorldSpace}}),
                   Field("worldCamera", &Canvas::worldCamera));
GD_REGISTER_FIELDS(CanvasScaler,
                   EnumField("screenMatchMode", &CanvasScaler::screenMatchMode,
                             std::vector<std::pair<std::string, ScreenMatchMode>>{
                                 {"Letterbox", ScreenMatchMode::Letterbox},
                                 {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                 {"Expand", ScreenMatchMode::Expand},
                                 {"Shrink", ScreenMatchMode::Shrink}}));
GD_REGISTER_FIELDS(CanvasGroup, Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));

}  // namespace gd
