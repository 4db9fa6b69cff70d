/*
 * Runs one round of a timing duel. Each showing passes through OnEnable, which rejects an unusable
 * layout or draws a new target window, while Start launches the endless slider sweep once and
 * later showings rewind that same tween. A tap goes from OnPointerDown through Pause to EndValue,
 * which judges the slider's value against the window and, after a delay, switches the fighters'
 * states and hides the widget. isPlaying gates taps, and sliderTween being set tells a repeat
 * showing from the first.
 */
#include "battle/VsBattle.h"

#include <algorithm>
#include <cmath>

#include "battle/ActorDressing.h"
#include "battle/BattleRandom.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITweens.h"

GD_REGISTER_TYPE(LW::VsBattle, gd::Behaviour);
GD_REGISTER_FIELDS(LW::VsBattle, gd::Field("slider", &LW::VsBattle::slider),
                   gd::Field("duration", &LW::VsBattle::duration),
                   gd::Field("thisPlayer", &LW::VsBattle::thisPlayer),
                   gd::Field("thisMonster", &LW::VsBattle::thisMonster),
                   gd::Field("MinScope", &LW::VsBattle::MinScope),
                   gd::Field("MaxScope", &LW::VsBattle::MaxScope),
                   gd::Field("safearea", &LW::VsBattle::safearea));

namespace LW {

namespace {
// Every window is drawn at least this wide.
constexpr float kNarrowest = 0.2f;
// Rejection draws before the window is built directly: only a scope that admits a width but
// almost never draws one (MinScope just under 1) gets this far.
constexpr int kMaxDraws = 100000;

// Walks from the object up to the root, putting each parent's name in front, so the result reads
// like "Root/Panel/Duel".
std::string PathOf(const gd::GameObject* go) {
    std::string path = go->name();
    for (gd::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}
}  // namespace

void VsBattle::Awake() {
    // The bar only shows the swing: a press on it must reach the duel, not move the bar.
    if (gd::Slider* s = slider.get()) s->interactable(false);
}

// Tests that [MinScope, MaxScope] overlaps [0.2, 1]: 0.1 to 0.15 fails the last comparison, 0.1 to
// 0.3 passes. RandomValue relies on this having held.
bool VsBattle::ScopeAdmitsWindow() const {
    // Written so that NaN fails every comparison.
    return MinScope <= MaxScope && MinScope <= 1.0f && MaxScope >= kNarrowest;
}

std::string VsBattle::ScopeError() const {
    return "duel widget \"" + PathOf(gameObject()) + "\": MinScope " +
           ActorDressing::Number(MinScope) + " and MaxScope " + ActorDressing::Number(MaxScope) +
           " admit no window width between 0.2 and 1 (MinScope <= MaxScope, MinScope <= 1, "
           "MaxScope >= 0.2); the duel "
           "counts as missed";
}

void VsBattle::OnEnable() {
    if (!ScopeAdmitsWindow() || !slider) {
        Skip();
        return;
    }
    // Still null on the first showing, since Loop runs from Start; only a repeat showing rewinds.
    if (sliderTween) Restart();
    RandomValue();
    if (gd::RectTransform* area = safearea.get()) {
        // The anchors are fractions of the parent, so a window of 0.3 to 0.5 highlights that
        // stretch at full height.
        area->anchorMin({failureRange, 0});
        area->anchorMax({successRange, 1});
    }
}

void VsBattle::Skip() {
    gd::Debug::LogError(slider ? ScopeError()
                               : "duel widget \"" + PathOf(gameObject()) +
                                     "\" has no slider; the duel counts as missed");
    // Taps are ignored while the skip is pending, so EndValue can't schedule a second outcome.
    isPlaying = false;
    gd::Ref<VsBattle> self(this);
    // Not from inside the activation: the widget hides and the attack follows in this frame's tick.
    gd::DOTween::DelayedCall(0, [self] {
        VsBattle* v = self.get();
        if (!v) return;
        if (Player* p = v->thisPlayer.get()) p->ChangeAttackState();
        v->gameObject()->SetActive(false);
    })->SetTarget(this);
}

void VsBattle::Start() {
    if (!slider || !ScopeAdmitsWindow()) return;
    slider->value(0);
    Loop();
}

void VsBattle::OnDestroy() {
    if (sliderTween) sliderTween->Kill();
}

void VsBattle::RandomValue() {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        // Starting at 0.8 at the latest leaves room for the narrowest width before the bar's end
        // at 1.
        failureRange = BattleRandom::Range(0.0f, 0.8f);
        successRange = BattleRandom::Range(failureRange + kNarrowest, 1.0f);
        const float width = successRange - failureRange;
        // A start of 0.5 and an end of 0.8 give width 0.3, which is redrawn if MinScope is 0.4.
        if (!(width < MinScope) && !(width > MaxScope)) return;
    }
    // The narrowest admitted width, placed at random along the bar.
    const float width =
        std::clamp(std::max(MinScope, kNarrowest), kNarrowest, std::min(MaxScope, 1.0f));
    // With MinScope 0.99 and MaxScope 1 the width is 0.99, so the start falls between 0 and 0.01
    // and the end stays within 1.
    failureRange = BattleRandom::Range(0.0f, 1.0f - width);
    successRange = failureRange + width;
}

void VsBattle::Loop() {
    sliderTween = gd::DOValue(slider.get(), 1, duration)
                      ->SetEase(gd::Ease::InOutSine)
                      ->SetLoops(-1, gd::LoopType::Yoyo)
                      ->SetUpdate(true);
}

void VsBattle::OnPointerDown(gd::PointerEventData&) {
    if (isPlaying) Pause();
}

void VsBattle::Pause() {
    // Cleared before the outcome is scheduled, so a second tap does nothing.
    isPlaying = false;
    if (sliderTween) sliderTween->Pause();
    EndValue();
}

void VsBattle::EndValue() {
    // Without a slider, -1 lies below every possible window and counts as a miss.
    const float v = slider ? slider->value() : -1.0f;
    const bool success = v >= failureRange && v <= successRange;
    gd::Ref<VsBattle> self(this);
    gd::DOTween::DelayedCall(
        0.5f,
        [self, success] {
            // The widget may be gone when the delay ends, hence the Ref and this check.
            VsBattle* w = self.get();
            if (!w) return;
            if (success) {
                gd::Debug::Log("成功!");
                if (Player* p = w->thisPlayer.get()) p->ChangeFinalblowState();
                if (Monster* m = w->thisMonster.get()) m->ChangeFinalblowState();
            } else {
                gd::Debug::Log("失败!");
                if (Player* p = w->thisPlayer.get()) p->ChangeAttackState();
            }
            w->gameObject()->SetActive(false);
        },
        true)
        ->SetTarget(this);
}

void VsBattle::Restart() {
    gd::Ref<VsBattle> self(this);
    gd::DOTween::DelayedCall(
        0.83f,
        [self] {
            // Taps count again only 0.83 s after a repeat showing, though the bar is already
            // moving.
            if (VsBattle* w = self.get()) w->isPlaying = true;
        },
        false)
        ->SetTarget(this);
    if (sliderTween) sliderTween->Restart(true);
}

}  // namespace LW
