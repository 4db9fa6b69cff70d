/*
 * Lays root canvases out over the screen and draws each self-drawing canvas through a callback
 * registered when it is enabled. The callback refreshes the layout, then walks the canvas's
 * objects, handing alpha, raycast blocking and clipping down to the graphics. Component lookups,
 * the flattened hierarchy and the draw order are cached against the hierarchy version. The draw
 * order also depends on canvasVersion, so code that changes sorting or the enabled set must bump
 * it. Enabled flags, alpha and mask rectangles are read afresh on every walk.
 */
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
// Kept in enabling order because OnEnable only appends; DrawOrder relies on this to break ties.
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

// Bumped by whatever changes which canvases draw themselves or their order (enabling, the
// sorting setters); with the hierarchy version it keys the cached draw order.
std::uint64_t canvasVersion = 1;

// One object of a canvas's part of the hierarchy, in walk order (parent before children), with
// the components the walk needs; `end` is the index past its subtree.
struct WalkNode {
    const GameObject* object;
    const Canvas* canvas;  // the object's first canvas: a nested one may draw itself
    const RectMask2D* mask;
    const RectTransform* rect;
    int end;
    // Half-open ranges into the cache's groups and graphics; they cover this object's own
    // components, not those of its children.
    int groupsBegin, groupsEnd;
    int graphicsBegin, graphicsEnd;
};
}  // namespace

struct Canvas::WalkCache {
    std::uint64_t version = 0;
    std::vector<WalkNode> nodes;
    std::vector<const CanvasGroup*> groups;
    std::vector<const Graphic*> graphics;
    std::vector<const CanvasGroup*> inherited;  // the groups above the canvas, nearest first

    // Appends the object, then its children recursively, so a subtree fills one unbroken run of
    // nodes. A root with children A (which has one child) and B gives root 0, A 1, A's child 2, B
    // 3; A's end is 3, the index of its next sibling.
    void Add(const GameObject* go) {
        const int index = static_cast<int>(nodes.size());
        WalkNode n{go,
                   go->GetComponent<Canvas>(),
                   go->GetComponent<RectMask2D>(),
                   RectTransform::Of(go->transform()),
                   0,
                   0,
                   0,
                   0,
                   0};
        n.groupsBegin = static_cast<int>(groups.size());
        n.graphicsBegin = static_cast<int>(graphics.size());
        for (auto& comp : go->components()) {
            if (auto* g = dynamic_cast<const CanvasGroup*>(comp.get()))
                groups.push_back(g);
            else if (auto* gr = dynamic_cast<const Graphic*>(comp.get()))
                graphics.push_back(gr);
        }
        n.groupsEnd = static_cast<int>(groups.size());
        n.graphicsEnd = static_cast<int>(graphics.size());
        nodes.push_back(n);
        const Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) Add(t->GetChild(i)->gameObject());
        // Looked up by index again because the recursive calls may have reallocated the vector.
        nodes[static_cast<size_t>(index)].end = static_cast<int>(nodes.size());
    }
};

// Climbs from the object itself towards the root. One enabled group that is not interactable is
// enough for false, unless a group nearer to the object ignores its parents and ends the climb
// first.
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
    ++canvasVersion;
    // A zero id means no draw source is registered; OnEnable hands over the current order when it
    // adds one.
    if (sourceId_) DrawSources::SetOrder(sourceId_, sortingOrder());
}

void Canvas::CacheLookups() const {
    const std::uint64_t v = GameObject::hierarchyVersion();
    if (lookupsVersion_ == v) return;
    // The search starts one level up so that the canvas cannot find itself as its own parent.
    const Transform* p = transform()->parent();
    parentCanvas_ = p ? p->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    scaler_ = GetComponent<CanvasScaler>();
    lookupsVersion_ = v;
}

const Canvas* Canvas::parentCanvas() const {
    CacheLookups();
    return parentCanvas_;
}

const CanvasScaler* Canvas::scaler() const {
    CacheLookups();
    return scaler_;
}

// Without overrideSorting the order comes from the canvas above, and so on upwards. A nested
// canvas set to 5 under a root set to 2 reports 2 until it overrides.
int Canvas::sortingOrder() const {
    if (overrideSorting_) return sortingOrder_;
    const Canvas* p = parentCanvas();
    return p ? p->sortingOrder() : sortingOrder_;
}

void Canvas::sortingOrder(int v) {
    sortingOrder_ = v;
    ++canvasVersion;
    if (sourceId_) DrawSources::SetOrder(sourceId_, sortingOrder());
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* p = c->parentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

bool Canvas::DrawsItself() const {
    return overrideSorting_ || isRootCanvas();
}

// Only the root's worldCamera counts; one set on a nested canvas is not looked at.
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->worldCamera) return root->worldCamera.get();
    return Camera::main();
}

// Reads back the world scale Refresh gave the root, in reference units per canvas unit, so it
// follows a new screen size only after the next refresh.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    auto* rt = RectTransform::Of(root->transform());
    return rt ? rt->lossyScale().x : 1.0f;
}

// Does nothing for nested canvases. It runs again on every draw of a root, so it has to settle:
// once the rectangle is right, a further call writes nothing.
void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    auto* rt = RectTransform::Of(transform());
    if (!rt) {
        if (!warnedNoRect_)
            Debug::LogError("the canvas on " + name() +
                            " has no rectangle: its children cannot be laid out");
        warnedNoRect_ = true;
        return;
    }
    // A missing screen size becomes 1, which keeps the logarithm and the divisions below finite.
    const float sw = static_cast<float>(Screen::width() > 0 ? Screen::width() : 1);
    const float sh = static_cast<float>(Screen::height() > 0 ? Screen::height() : 1);
    Vector2 size{ReferenceSpace::width, ReferenceSpace::height};
    float unitsToReference = 1;  // reference units per canvas unit
    if (auto* scaler = this->scaler();
        scaler && scaler->enabled() && scaler->screenMatchMode != ScreenMatchMode::Letterbox) {
        const Vector2 ref = scaler->referenceResolution;
        const float rw = ref.x > 0 ? ref.x : ReferenceSpace::width,
                    rh = ref.y > 0 ? ref.y : ReferenceSpace::height;
        float pixelsPerUnit = 1;
        switch (scaler->screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float m = std::clamp(scaler->matchWidthOrHeight, 0.0f, 1.0f);
                // Blending the logarithms makes opposite ratios cancel out: a 1440x640 screen
                // against 720x1280 has ratios 2 and 0.5, and a match of 0.5 gives 1, where a plain
                // average would give 1.25.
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
        // The canvas covers the whole screen, bars included. On 1080x2400 with the height matched,
        // pixelsPerUnit is 1.875 and the size 576x1280; the reference scale is 1.5, so each unit
        // is 1.25 reference units and the canvas spans 720x1600 of them.
        size = {sw / pixelsPerUnit, sh / pixelsPerUnit};
        unitsToReference = pixelsPerUnit / ReferenceSpace::scale();
    }
    // Saved only once, before the first write below; saving on each refresh would replace the
    // authored values with the laid-out ones.
    if (!authored_)
        authored_ = AuthoredRect{rt->anchorMin(), rt->anchorMax(),          rt->pivot(),
                                 rt->sizeDelta(), rt->anchoredPosition3D(), rt->localScale()};
    // Place the canvas so its centre is the reference centre and one canvas unit is
    // unitsToReference reference units in the world.
    const Transform* parent = rt->parent();
    const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    // Divides the parent's scale out so that the world scale comes to unitsToReference; a parent
    // axis scaled to zero falls back to 1 instead of dividing by zero.
    const Vector3 wantScale{ps.x != 0 ? unitsToReference / ps.x : 1,
                            ps.y != 0 ? unitsToReference / ps.y : 1, 1};
    if (!(rt->localScale() == wantScale)) rt->localScale(wantScale);
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->pivot({0.5f, 0.5f});
    // With both anchors at one point, sizeDelta is the full size and no longer depends on the
    // parent's rectangle.
    if (!(rt->anchorMin() == rt->anchorMax())) rt->anchorMax(rt->anchorMin());
    if (!(rt->sizeDelta() == size)) rt->sizeDelta(size);
    const Vector3 centre{ReferenceSpace::width / 2, ReferenceSpace::height / 2, rt->position().z};
    const Vector3 pos = rt->position();
    // The pivot is central by now, so position is the canvas's centre. The tolerance keeps
    // rounding in the world position from causing a write on every refresh.
    if (std::fabs(pos.x - centre.x) > 1e-4f || std::fabs(pos.y - centre.y) > 1e-4f)
        rt->position(centre);
}

void Canvas::RefreshAll() {
    // DrawOrder returns a copy, so the cached order may be rebuilt during this loop without
    // disturbing it. Nested canvases in the list return from Refresh at once.
    for (Canvas* c : DrawOrder()) c->Refresh();
}

const Canvas::WalkCache& Canvas::walkCache() const {
    const std::uint64_t v = GameObject::hierarchyVersion();
    if (walk_ && walk_->version == v) return *walk_;
    // Built as a new object rather than in place, since a walk in progress may still hold the old
    // one.
    auto w = std::make_shared<WalkCache>();
    w->version = v;
    // Disabled groups are collected too, because Walk tests the flag each time and toggling it
    // then needs no rebuild.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) w->inherited.push_back(g);
    w->Add(gameObject());
    walk_ = std::move(w);
    return *walk_;
}

// Visits the object's own graphics before its children. The context is passed by value, so what
// one child's groups and masks change does not reach its siblings.
void Canvas::WalkNodes(
    const WalkCache& w, int index, UIDrawContext ctx, bool isStart,
    const std::function<void(const Graphic&, const UIDrawContext&)>& visit) const {
    const WalkNode& n = w.nodes[static_cast<size_t>(index)];
    // activeSelf is enough here: an inactive parent has already ended the walk for its whole
    // subtree.
    if (!n.object->activeSelf()) return;
    // The starting canvas is exempt, or it would skip itself. A disabled nested canvas does not
    // stop the walk, so its content is drawn as part of this one.
    if (!isStart && n.canvas && n.canvas->enabled() && n.canvas->DrawsItself()) return;
    for (int i = n.groupsBegin; i < n.groupsEnd; ++i) {
        const CanvasGroup* g = w.groups[static_cast<size_t>(i)];
        if (!g->enabled()) continue;
        // An alpha of 0.5 under an inherited 0.5 gives 0.25; with ignoreParentGroups it stays 0.5.
        ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
        ctx.blocksRaycasts =
            g->ignoreParentGroups ? g->blocksRaycasts : ctx.blocksRaycasts && g->blocksRaycasts;
    }
    for (int i = n.graphicsBegin; i < n.graphicsEnd; ++i)
        if (const Graphic* g = w.graphics[static_cast<size_t>(i)]; g->enabled()) visit(*g, ctx);
    // The mask narrows only the children's copy; the object's own graphics were visited above with
    // the clip it inherited.
    UIDrawContext childCtx = ctx;
    if (n.mask && n.mask->enabled() && n.rect) {
        const Rect r = n.rect->worldRect();
        childCtx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
        childCtx.clipped = true;
    }
    // The first child follows its parent directly, and each child's end is the index of the next
    // sibling.
    for (int c = index + 1; c < n.end; c = w.nodes[static_cast<size_t>(c)].end)
        WalkNodes(w, c, childCtx, false, visit);
}

void Canvas::Walk(const std::function<void(const Graphic&, const UIDrawContext&)>& visit) const {
    walkCache();
    const std::shared_ptr<const WalkCache> w = walk_;  // kept alive through the visits
    // The groups above hand down their alpha and blocking, nearest first, up to one that
    // ignores its parents.
    UIDrawContext ctx;
    for (const CanvasGroup* g : w->inherited) {
        if (!g->enabled()) continue;
        ctx.alpha *= g->alpha;
        ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts;
        // Tested after the group's own values are applied: it shuts out the groups above it, not
        // itself.
        if (g->ignoreParentGroups) break;
    }
    WalkNodes(*w, 0, ctx, true, visit);
}

void Canvas::Draw(DrawList& out) const {
    Walk([&out](const Graphic& g, const UIDrawContext& ctx) {
        UIDrawContext c = ctx;
        c.list = &out;
        g.Populate(c);
    });
}

std::vector<Canvas*> Canvas::DrawOrder() {
    // Asked several times a frame (layout, drawing, every touch): sorted again only once the
    // hierarchy or a canvas changed.
    static std::vector<Canvas*> cached;
    // canvasVersion starts at 1, so these zeros cannot match on the first call and the list gets
    // built.
    static std::uint64_t cachedHierarchy = 0, cachedCanvases = 0;
    const std::uint64_t hv = GameObject::hierarchyVersion();
    if (cachedHierarchy == hv && cachedCanvases == canvasVersion) return cached;
    auto& all = Enabled();
    // Destroyed canvases leave empty refs, which the loop below would dereference.
    std::erase_if(all, [](const Entry& e) { return !e.canvas; });
    std::vector<std::pair<Canvas*, int>> list;
    for (auto& e : all)
        if (e.canvas->DrawsItself() && e.canvas->gameObject()->activeInHierarchy())
            list.emplace_back(e.canvas.get(), e.canvas->sortingOrder());
    // Enabled() is in enabling order, so a stable sort keeps the later enabled on top.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    cached.clear();
    for (auto& p : list) cached.push_back(p.first);
    cachedHierarchy = hv;
    cachedCanvases = canvasVersion;
    return cached;
}

void Canvas::OnEnable() {
    ++canvasVersion;
    enableSerial_ = nextSerial++;
    Enabled().push_back({Ref<Canvas>(this), enableSerial_});
    Refresh();
    // The callback holds a Ref instead of this, so it can tell when the canvas is gone.
    Ref<Canvas> self(this);
    sourceId_ = DrawSources::Add(sortingOrder(), [self](DrawList& out) {
        Canvas* c = self.get();
        // Checked at draw time because nested canvases register a source too, and whether they
        // draw themselves can change while they stay enabled.
        if (!c || !c->DrawsItself() || !c->isActiveAndEnabled()) return;
        // Laid out right before drawing, so a changed screen size already counts for this draw.
        c->Refresh();
        c->Draw(out);
    });
}

void Canvas::OnDisable() {
    ++canvasVersion;
    if (sourceId_) DrawSources::Remove(sourceId_);
    // Tells the sorting setters that there is no source left to reorder.
    sourceId_ = 0;
    std::erase_if(Enabled(),
                  [this](const Entry& e) { return !e.canvas || e.canvas.get() == this; });
}

// Gives a former root its authored rectangle back once it has a canvas above it. A canvas that was
// never laid out, or is still a root, is left as it is.
void Canvas::OnTransformParentChanged() {
    if (!authored_ || isRootCanvas()) return;
    const AuthoredRect a = *authored_;
    // Cleared so that, if the canvas becomes a root again, Refresh saves the rectangle it has
    // then.
    authored_.reset();
    RectTransform* rt = RectTransform::Of(transform());
    if (!rt) return;
    rt->localScale(a.localScale);
    rt->anchorMin(a.anchorMin);
    rt->anchorMax(a.anchorMax);
    rt->pivot(a.pivot);
    rt->sizeDelta(a.sizeDelta);
    rt->anchoredPosition3D(a.anchoredPosition);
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
