#include "tools/balance/DuelTapper.h"

#include "battle/VsBattle.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Slider.h"

GD_REGISTER_TYPE(balance::DuelTapper, gd::Behaviour);

namespace balance {

namespace {
// A window that the bar cannot leave (or reach) within this long is tapped as it stands.
constexpr float kLongestWait = 4.0f;
}  // namespace

void DuelTapper::OnEnable() {
    ++showings;
    wantHit_ = (draw ? draw() : 0.0) < hitRate;
    tapped_ = false;
    waited_ = 0;
}

void DuelTapper::Update() {
    LW::VsBattle* widget = duel.get();
    if (!widget || tapped_ || !widget->isPlaying) return;
    gd::Slider* bar = widget->slider.get();
    const float v = bar ? bar->value() : 0.0f;
    const bool inside = v >= widget->failureRange && v <= widget->successRange;
    waited_ += gd::Time::unscaledDeltaTime();
    if (inside != wantHit_ && waited_ < kLongestWait) return;
    tapped_ = true;
    if (inside) ++hits;
    gd::PointerEventData press;
    widget->OnPointerDown(press);
}

}  // namespace balance
