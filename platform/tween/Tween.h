#pragma once
// Tweens: a value driven from where it is to an end value over a duration, eased, optionally
// looped, delayed, on game or unscaled time. They advance in the engine's Tick stage (after
// Update). A tween with a target (every shortcut sets one) stops silently once the target is
// freed; a tween whose owner keeps the handle stays valid to call after it was killed (calls on
// a killed tween do nothing).
//
//     Tweener t = DOValue(slider, 1, 1.5f)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo)
//                     ->SetUpdate(true);
//     t->Pause(); t->Restart();
//
// Loops: each loop is one pass of the duration; a yoyo loop runs back, so a full there-and-back
// cycle of a 1 s yoyo tween takes 2 s. -1 loops forever. The start value is read when the tween
// starts (after its delay) and reused by Restart.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace gd {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using Tweener = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    // What a tween drives: `capture` reads the start value, `apply` sets the value for an eased
    // fraction of the change during the loop with the given index (0 first).
    struct Plugin {
        std::function<void()> capture;
        std::function<void(float eased, int loop)> apply;
        std::function<void()> finish;  // after completing (a typewriter shows everything)
    };

    Tween(float duration, Plugin plugin);

    Tweener SetEase(Ease ease);
    Tweener SetLoops(int loops, LoopType type = LoopType::Restart);
    Tweener SetDelay(float seconds);
    // true: run on unscaled time (unaffected by the time scale).
    Tweener SetUpdate(bool unscaledTime);
    Tweener SetTarget(const Object* target);
    Tweener SetAutoKill(bool autoKill);
    Tweener OnComplete(std::function<void()> fn);
    Tweener OnUpdate(std::function<void()> fn);
    Tweener OnStepComplete(std::function<void()> fn);
    Tweener OnKill(std::function<void()> fn);

    void Pause();
    void Play();
    void TogglePause();
    // From the beginning: the start value at once and, with includeDelay, the delay again.
    void Restart(bool includeDelay = true);
    // Jumps to the end and completes (sending OnComplete).
    void Complete();
    // Stops for good; with complete, jumps to the end first.
    void Kill(bool complete = false);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    float Duration() const { return duration_; }
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const { return static_cast<float>(position_); }
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    float Delay() const { return delay_; }
    bool isUnscaled() const { return unscaled_; }
    const void* target() const { return targetKey_; }

    // Advances by the frame's time; called by the tween manager.
    void Tick(float scaledDelta, float unscaledDelta);

  private:
    void Apply();
    void Finish();

    float duration_;
    Plugin plugin_;
    Ease ease_;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    double delayLeft_ = 0;
    double position_ = 0;
    int completedLoops_ = 0;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool started_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool killed_ = false;
    const void* targetKey_ = nullptr;
    bool hasTarget_ = false;
    std::weak_ptr<void> targetToken_;
    std::function<void()> onComplete_, onUpdate_, onStepComplete_, onKill_;
};

// The tween manager, in the familiar static form.
class DOTween {
  public:
    static inline Ease defaultEaseType = Ease::OutQuad;

    static Tweener To(std::function<float()> getter, std::function<void(float)> setter,
                      float endValue, float duration);
    // A callback after `delay` seconds (unscaled time unless ignoreTimeScale is false).
    static Tweener DelayedCall(float delay, std::function<void()> callback,
                               bool ignoreTimeScale = true);
    // Adds a tween of any plugin (the shortcuts use it).
    static Tweener Add(float duration, Tween::Plugin plugin);

    // Operations on every tween of a target; each returns how many tweens it touched.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int Restart(const Object* target, bool includeDelay = true);
    static int Complete(const Object* target);
    static bool IsTweening(const Object* target);
    static int TotalActiveTweens();
    static std::vector<Tweener> TweensById(const Object* target);

    // Advances every tween (the engine's Tick hook calls this).
    static void Update(float scaledDelta, float unscaledDelta);
    // Drops every tween without callbacks.
    static void Clear();
};

}  // namespace gd
