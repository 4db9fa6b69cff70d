#pragma once
// A pager: the pages (the active children of `content`) sit side by side, one viewport width
// apart; a swipe moves between them and a release snaps to the nearest (or, after a swipe of
// more than `swipeThreshold` of a page, to the next one in the swipe's direction). GoToPanel
// centres a page with an animation. When a page has become the centred one, onPanelCentered
// reports (new index, previous index).
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace gd {

class RectTransform;

class ScrollSnap : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    float snapDuration = 0.25f;    // seconds of unscaled time
    float swipeThreshold = 0.15f;  // fraction of a page
    float spacing = 0;             // between pages, in the viewport's units
    int startingPanel = 0;
    // Lays the pages out side by side when the pager starts (off: the layout places them).
    bool arrangePages = true;
    UIEvent<int, int> onPanelCentered;

    int CenteredPanel() const { return centered_; }
    // The page the pager is moving to (the centred one when at rest).
    int TargetPanel() const { return target_; }
    int NumberOfPanels() const;
    float PageStep() const;

    void GoToPanel(int index);
    void GoToPanelImmediate(int index);
    void NextPanel() { GoToPanel(target_ + 1); }
    void PreviousPanel() { GoToPanel(target_ - 1); }
    void ArrangePages();

    void Start() override;
    void OnDestroy() override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

  private:
    void Arrive(int index);
    bool LocalX(const PointerEventData& e, Vector2 screen, float& x) const;
    int centered_ = 0;
    int target_ = 0;
    bool started_ = false;
    bool requested_ = false;
    float dragStartContentX_ = 0;
    float dragStartPointerX_ = 0;
    Tweener snap_;
};

}  // namespace gd
