/*
 * Moves the content sideways; page i is centred when the content's x is -i * PageStep(). A drag
 * shifts the content directly, and its release goes through GoToPanel like a call from code: that
 * picks the target and moves there at once or by a tween, and Arrive then records the page and
 * raises the event. So target_ runs ahead of centered_ while a snap is under way.
 */
#include "platform/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/FieldBinding.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"

namespace gd {

GD_REGISTER_TYPE(gd::ScrollSnap, gd::Behaviour, gd::IBeginDragHandler, gd::IDragHandler,
                 gd::IEndDragHandler);

namespace {
// Page indexes count active children only, and the list is gathered anew on each call, so
// switching a child on or off renumbers the pages after it.
std::vector<RectTransform*> Pages(const RectTransform* content) {
    std::vector<RectTransform*> out;
    if (!content) return out;
    for (int i = 0; i < content->childCount(); ++i)
        if (auto* rt = dynamic_cast<RectTransform*>(content->GetChild(i));
            rt && rt->gameObject()->activeSelf())
            out.push_back(rt);
    return out;
}
}  // namespace

int ScrollSnap::NumberOfPanels() const {
    return static_cast<int>(Pages(content.get()).size());
}

// The width is the pager's own, not a page's: 800 wide with a spacing of 20 gives a step of 820.
float ScrollSnap::PageStep() const {
    auto* rt = dynamic_cast<const RectTransform*>(transform());
    return (rt ? rt->rect().width : 0) + spacing;
}

void ScrollSnap::ArrangePages() {
    RectTransform* c = content.get();
    if (!c) return;
    const float step = PageStep();
    int i = 0;
    for (RectTransform* page : Pages(c)) {
        // Anchoring at the content's centre makes the positions below offsets from that centre,
        // with page 0 at 0.
        page->anchorMin({0.5f, 0.5f});
        page->anchorMax({0.5f, 0.5f});
        page->anchoredPosition({step * static_cast<float>(i), 0});
        ++i;
    }
}

void ScrollSnap::Start() {
    started_ = true;
    if (arrangePages) ArrangePages();
    // A page asked for before the first frame wins over the starting one.
    if (requested_) return;
    const int n = NumberOfPanels();
    // Set directly instead of through Arrive, so the opening page raises no event. Without pages
    // the clamp would get an upper bound of -1, hence the test.
    centered_ = target_ = n > 0 ? std::clamp(startingPanel, 0, n - 1) : 0;
    if (RectTransform* c = content.get())
        c->anchoredPosition({-PageStep() * static_cast<float>(centered_), c->anchoredPosition().y});
}

void ScrollSnap::OnDestroy() {
    if (snap_) snap_->Kill();
}

// The index is clamped, so NextPanel on the last page stays there. Without content or pages the
// call does nothing and is not remembered.
void ScrollSnap::GoToPanel(int index) {
    RectTransform* c = content.get();
    const int n = NumberOfPanels();
    if (!c || n == 0) return;
    // Before Start the pages have not been placed yet. Start will place them again but, seeing
    // requested_, leaves the content's position alone.
    if (!started_ && arrangePages) ArrangePages();
    requested_ = true;
    target_ = std::clamp(index, 0, n - 1);
    if (snap_) snap_->Kill();
    const float x = -PageStep() * static_cast<float>(target_);
    if (snapDuration <= 0 || std::fabs(c->anchoredPosition().x - x) < 1e-3f) {
        c->anchoredPosition({x, c->anchoredPosition().y});
        snap_ = nullptr;
        Arrive(target_);
        return;
    }
    // The callback holds a reference it can test and its own copy of the index, since the pager
    // may be gone or target_ changed when it runs.
    Ref<ScrollSnap> self(this);
    const int to = target_;
    snap_ = DOAnchorPosX(c, x, snapDuration)
                ->SetUpdate(true)
                ->SetEase(Ease::OutCubic)
                ->OnComplete([self, to] {
                    if (ScrollSnap* s = self.get()) s->Arrive(to);
                });
}

// A duration of zero sends GoToPanel down its direct branch; the configured value is then put
// back.
void ScrollSnap::GoToPanelImmediate(int index) {
    const float d = snapDuration;
    snapDuration = 0;
    GoToPanel(index);
    snapDuration = d;
}

// Snapping back to the page already centred raises nothing. centered_ is updated first, so a
// listener reading CenteredPanel() sees the new page.
void ScrollSnap::Arrive(int index) {
    if (index == centered_) return;
    const int previous = centered_;
    centered_ = index;
    onPanelCentered.Invoke(index, previous);
}

// Measured in the pager's space, not the content's, which moves with the drag and would distort
// the distance.
bool ScrollSnap::LocalX(const PointerEventData& e, Vector2 screen, float& x) const {
    auto* rt = dynamic_cast<const RectTransform*>(transform());
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen,
                                                                  e.pressEventCamera.get(), local))
        return false;
    x = local.x;
    return true;
}

void ScrollSnap::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    // Grabbing a moving pager stops its snap, and the drag continues from wherever the content is.
    if (snap_) snap_->Kill();
    snap_ = nullptr;
    dragStartContentX_ = c->anchoredPosition().x;
    // Starting from the press position counts the distance covered before the drag was recognised.
    if (!LocalX(e, e.pressPosition, dragStartPointerX_)) dragStartPointerX_ = 0;
}

void ScrollSnap::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    float x;
    if (!c || !LocalX(e, e.position, x)) return;
    const float step = PageStep();
    const float n = static_cast<float>(std::max(1, NumberOfPanels()));
    // A little give past the first and last pages.
    const float lo = -step * (n - 1) - step / 3, hi = step / 3;
    c->anchoredPosition(
        {std::clamp(dragStartContentX_ + x - dragStartPointerX_, lo, hi), c->anchoredPosition().y});
}

void ScrollSnap::OnEndDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    const float step = PageStep();
    if (!c || step <= 0) return;
    // Applies the release position before the distance is judged.
    OnDrag(e);
    const float moved = c->anchoredPosition().x - dragStartContentX_;
    const int from = static_cast<int>(std::lround(-dragStartContentX_ / step));
    int to = static_cast<int>(std::lround(-c->anchoredPosition().x / step));
    // Moving left brings in the next page. With a step of 300 and a threshold of 0.15, a move of
    // -60 from page 0 rounds to page 0, but 60 exceeds 45, so page 1 is chosen.
    if (to == from && std::fabs(moved) > swipeThreshold * step) to = from + (moved < 0 ? 1 : -1);
    GoToPanel(to);
}

GD_REGISTER_FIELDS(ScrollSnap, Field("content", &ScrollSnap::content),
                   Field("snapDuration", &ScrollSnap::snapDuration),
                   Field("swipeThreshold", &ScrollSnap::swipeThreshold),
                   Field("spacing", &ScrollSnap::spacing),
                   Field("startingPanel", &ScrollSnap::startingPanel),
                   Field("arrangePages", &ScrollSnap::arrangePages));

}  // namespace gd
