/*
 * Runs tweens from one shared list that a hook on the current engine ticks each frame.
 * DOTween::Add lists a tween; its Tick uses up the delay, captures the start value, moves the
 * position forward and calls Apply, which turns the position into a loop and an eased fraction for
 * the plugin. Apply also fires the step and update callbacks and calls Finish at the end. Killed
 * tweens are only marked, and DOTween::Update removes them after its pass.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace gd {
namespace {
struct Manager {
    std::vector<Tweener> active;
    std::weak_ptr<void> hookAlive;  // expires with the engine that runs the hook
};
Manager& M() {
    static Manager m;
    return m;
}

// Installs the hook once per engine. Without an engine, tweens are still listed but move only if
// DOTween::Update is called directly.
void EnsureHook() {
    Manager& m = M();
    if (!m.hookAlive.expired() || !Engine::HasCurrent()) return;
    // A new engine: tweens of the previous one are gone with their world.
    m.active.clear();
    auto token = std::make_shared<char>(0);
    m.hookAlive = token;
    // The lambda keeps the token alive, so hookAlive expires when the engine lets go of its hook.
    Engine::Current().AddHook(FrameStage::Tick, [token] {
        DOTween::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
}

void Call(const std::function<void()>& fn) {
    if (fn) Engine::Guard("tween callback", fn);
}
}  // namespace

// A negative duration becomes zero. The default ease is read now, so changing it later does not
// affect this tween.
Tween::Tween(float duration, Plugin plugin)
    : duration_(duration < 0 ? 0 : duration),
      plugin_(std::move(plugin)),
      ease_(DOTween::defaultEaseType) {}

Tweener Tween::SetEase(Ease ease) {
    ease_ = ease == Ease::Unset ? DOTween::defaultEaseType : ease;
    return shared_from_this();
}
Tweener Tween::SetLoops(int loops, LoopType type) {
    // Zero loops becomes 1, and any negative count becomes -1, which means endless.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}
Tweener Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    // Once the tween has started, a new delay counts only from the next Restart that includes it.
    if (!started_) delayLeft_ = delay_;
    return shared_from_this();
}
Tweener Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return shared_from_this();
}
Tweener Tween::SetTarget(const Object* target) {
    targetKey_ = target;
    hasTarget_ = target != nullptr;
    // The weak token tells later ticks whether the target still exists, which the stored address
    // alone could not.
    targetToken_ = target ? target->Token() : std::weak_ptr<void>{};
    return shared_from_this();
}
Tweener Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}
Tweener Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}
Tweener Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}
Tweener Tween::OnStepComplete(std::function<void()> fn) {
    onStepComplete_ = std::move(fn);
    return shared_from_this();
}
Tweener Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return shared_from_this();
}

void Tween::Pause() {
    if (!killed_) paused_ = true;
}
void Tween::Play() {
    if (!killed_) paused_ = false;
}
void Tween::TogglePause() {
    if (!killed_) paused_ = !paused_;
}

void Tween::Restart(bool includeDelay) {
    if (killed_) return;
    position_ = 0;
    completedLoops_ = 0;
    complete_ = false;
    paused_ = false;
    delayLeft_ = includeDelay ? delay_ : 0;
    // Puts the start value back at once instead of waiting for a tick. The value captured at the
    // first start is reused, and a tween that never started has none to write.
    if (started_ && plugin_.apply && !(hasTarget_ && targetToken_.expired()))
        plugin_.apply(Evaluate(ease_, 0), 0);
}

void Tween::Complete() {
    if (killed_ || complete_) return;
    if (hasTarget_ && targetToken_.expired()) return;
    // Completing before the first tick must still capture the start, because the end value can be
    // computed from it.
    if (!started_) {
        if (plugin_.capture) plugin_.capture();
        started_ = true;
    }
    delayLeft_ = 0;
    position_ =
        loops_ < 0 ? duration_ * (completedLoops_ + 1) : static_cast<double>(duration_) * loops_;
    if (loops_ < 0) {
        // An endless tween completes at the end of its current loop.
        const int loop = completedLoops_;
        float f = 1;
        if (loopType_ == LoopType::Yoyo && loop % 2 == 1) f = 0;
        if (plugin_.apply) plugin_.apply(Evaluate(ease_, f), loop);
        Finish();
        return;
    }
    Apply();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) Complete();
    if (killed_) return;  // completing may have auto-killed it
    // Marked before the callback, so a Kill called from inside OnKill returns at once and the
    // callback runs only once.
    killed_ = true;
    Call(onKill_);
}

void Tween::Tick(float scaledDelta, float unscaledDelta) {
    if (killed_ || paused_ || complete_) return;
    if (hasTarget_ && targetToken_.expired()) {
        killed_ = true;  // the target is gone: stop without a word
        return;
    }
    double dt = unscaled_ ? unscaledDelta : scaledDelta;
    // With time standing still, a running tween is skipped, but one not yet started and without
    // delay goes on to capture and apply its start.
    if (dt <= 0 && started_) return;
    if (delayLeft_ > 0) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return;
        }
        // The rest of the frame goes to the tween: with 0.04 s of delay left, a 0.1 s frame moves
        // it by 0.06 s.
        dt -= delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        // Capturing this late makes the tween begin from the value at the end of the delay, not
        // the one at creation.
        if (plugin_.capture) plugin_.capture();
    }
    position_ += dt;
    Apply();
}

void Tween::Apply() {
    int loop = 0;
    float fraction = 1;
    bool done = false;
    if (duration_ <= 0) {
        // Dividing by a zero duration is avoided by finishing at once on the last loop; an endless
        // tween counts as one loop here.
        loop = loops_ < 0 ? 0 : loops_ - 1;
        done = true;
    } else {
        const double total = loops_ < 0 ? INFINITY : static_cast<double>(duration_) * loops_;
        if (position_ >= total) {
            loop = loops_ - 1;
            done = true;
        } else {
            // With a duration of 2 and 3 loops, position 5 gives loop 2 and fraction 0.5.
            loop = static_cast<int>(std::floor(position_ / duration_));
            fraction =
                static_cast<float>((position_ - static_cast<double>(loop) * duration_) / duration_);
        }
    }
    // Odd loops run backwards, so a Yoyo tween with an even number of loops ends at its start
    // value.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
    if (plugin_.apply)
        plugin_.apply(Evaluate(ease_, fraction), loopType_ == LoopType::Incremental ? loop : 0);
    // A long frame can finish several loops, and each gets its own step callback: going from 1
    // completed loop to 3 calls it twice.
    const int finishedLoops = done ? (loops_ < 0 ? loop + 1 : loops_) : loop;
    const Tweener self = shared_from_this();  // a callback may drop the last other handle
    while (completedLoops_ < finishedLoops && !killed_) {
        ++completedLoops_;
        Call(onStepComplete_);
    }
    if (killed_) return;
    Call(onUpdate_);
    // Tested again because the callbacks above may have killed or completed the tween themselves.
    if (done && !killed_ && !complete_) Finish();
}

void Tween::Finish() {
    complete_ = true;
    if (plugin_.finish) plugin_.finish();
    Call(onComplete_);
    // OnComplete may call Restart, which clears complete_; the tween then lives on instead of
    // being killed.
    if (autoKill_ && !killed_ && complete_) {
        killed_ = true;
        Call(onKill_);
    }
}

Tweener DOTween::Add(float duration, Tween::Plugin plugin) {
    // Must come before the push, since it empties the list when it finds a new engine.
    EnsureHook();
    auto t = std::make_shared<Tween>(duration, std::move(plugin));
    M().active.push_back(t);
    return t;
}

Tweener DOTween::To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration) {
    // Shared by both lambdas, so that apply sees what capture stored.
    auto start = std::make_shared<float>(0);
    Tween::Plugin p;
    p.capture = [getter, start] { *start = getter ? getter() : 0; };
    p.apply = [setter, start, endValue](float e, int loop) {
        const float change = endValue - *start;
        // From 2 to 5 with e = 0.5, loop 0 gives 3.5 and loop 1 gives 6.5, so incremental loops
        // build on each other.
        if (setter) setter(*start + change * loop + change * e);
    };
    return Add(duration, std::move(p));
}

// The wait is the tween's duration and the plugin is empty, so only the completion callback acts.
// Even a zero delay waits for a tick.
Tweener DOTween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    return Add(delay, {})
        ->SetUpdate(ignoreTimeScale)
        ->SetEase(Ease::Linear)
        ->OnComplete(std::move(callback));
}

namespace {
template <class Fn>
int ForTarget(const Object* target, Fn fn) {
    int n = 0;
    // Works on a copy, because callbacks run by fn may add tweens or clear the list while it is
    // walked.
    const auto snapshot = M().active;
    for (auto& t : snapshot)
        if (t->IsActive() && target && t->target() == target) {
            fn(*t);
            ++n;
        }
    return n;
}
}  // namespace

int DOTween::Kill(const Object* target, bool complete) {
    return ForTarget(target, [complete](Tween& t) { t.Kill(complete); });
}

int DOTween::KillAll(bool complete) {
    int n = 0;
    const auto snapshot = M().active;
    for (auto& t : snapshot)
        if (t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int DOTween::Pause(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Pause(); });
}
int DOTween::Play(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Play(); });
}
int DOTween::Restart(const Object* target, bool includeDelay) {
    return ForTarget(target, [includeDelay](Tween& t) { t.Restart(includeDelay); });
}
int DOTween::Complete(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Complete(); });
}
bool DOTween::IsTweening(const Object* target) {
    return ForTarget(target, [](Tween&) {}) > 0;
}

int DOTween::TotalActiveTweens() {
    int n = 0;
    for (auto& t : M().active)
        if (t->IsActive()) ++n;
    return n;
}

std::vector<Tweener> DOTween::TweensById(const Object* target) {
    std::vector<Tweener> out;
    for (auto& t : M().active)
        if (t->IsActive() && target && t->target() == target) out.push_back(t);
    return out;
}

void DOTween::Update(float scaledDelta, float unscaledDelta) {
    const auto snapshot = M().active;  // callbacks may add tweens: they start next frame
    // A tween killed earlier in this pass is still in the snapshot, but its Tick returns at once.
    for (auto& t : snapshot) t->Tick(scaledDelta, unscaledDelta);
    // Erases from the live list, not the snapshot, so tweens added by callbacks stay.
    std::erase_if(M().active, [](const Tweener& t) { return !t->IsActive(); });
}

// Drops the tweens without running OnKill; one still held through a handle is simply no longer
// ticked.
void DOTween::Clear() {
    M().active.clear();
}

}  // namespace gd
