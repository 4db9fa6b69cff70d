/*
 * Builds tweens of a Transform's scale, position and rotation by giving TweenValue the target, the
 * end value and a getter and setter pair for the property. The functions at the end act on tweens
 * already running and forward to DOTween, which finds them by target.
 */
#include "platform/tween/Shortcuts.h"

#include "platform/engine/Transform.h"
#include "platform/tween/ValueTween.h"

namespace gd {

Tweener DOScale(Transform* t, Vector3 end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.localScale(); },
        [](Transform& x, Vector3 v) { x.localScale(v); });
}
// One tween drives all three axes, so an end of 2 means {2, 2, 2}.
Tweener DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3{end, end, end}, duration);
}
Tweener DOScaleX(Transform* t, float end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.localScale().x; },
        [](Transform& x, float v) {
            // The whole vector is read afresh at each step and only x replaced, so a DOScaleY
            // running on the same transform keeps its effect.
            Vector3 s = x.localScale();
            s.x = v;
            x.localScale(s);
        });
}
Tweener DOScaleY(Transform* t, float end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.localScale().y; },
        [](Transform& x, float v) {
            Vector3 s = x.localScale();
            s.y = v;
            x.localScale(s);
        });
}

Tweener DOMove(Transform* t, Vector3 end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.position(); },
        [](Transform& x, Vector3 v) { x.position(v); });
}
Tweener DOMoveX(Transform* t, float end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.position().x; },
        [](Transform& x, float v) {
            // Taken from the current position at each step, so y and z may be moved by other code
            // meanwhile.
            Vector3 p = x.position();
            p.x = v;
            x.position(p);
        });
}
Tweener DOMoveY(Transform* t, float end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.position().y; },
        [](Transform& x, float v) {
            Vector3 p = x.position();
            p.y = v;
            x.position(p);
        });
}
Tweener DOLocalMove(Transform* t, Vector3 end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, Vector3 v) { x.localPosition(v); });
}
// The getter and setter must both use localPosition; mixing in position() would make an object
// under a moved parent jump.
Tweener DOLocalMoveX(Transform* t, float end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.localPosition().x; },
        [](Transform& x, float v) {
            Vector3 p = x.localPosition();
            p.x = v;
            x.localPosition(p);
        });
}
Tweener DOLocalMoveY(Transform* t, float end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.localPosition().y; },
        [](Transform& x, float v) {
            Vector3 p = x.localPosition();
            p.y = v;
            x.localPosition(p);
        });
}
// The angles are passed on as a plain vector; nothing here wraps them or picks the shorter way
// round.
Tweener DOLocalRotate(Transform* t, Vector3 end, float duration) {
    return TweenValue(
        t, end, duration, [](Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, Vector3 v) { x.localEulerAngles(v); });
}

// Returns how many tweens were reached, as do the three functions below. A null target matches
// none.
int DOKill(const Object* target, bool complete) {
    return DOTween::Kill(target, complete);
}
int DOPause(const Object* target) {
    return DOTween::Pause(target);
}
// Resumes a paused tween from where it stood, but does not rerun one that has completed.
int DOPlay(const Object* target) {
    return DOTween::Play(target);
}
// A tween killed on completion cannot be restarted; SetAutoKill(false) keeps one for this.
int DORestart(const Object* target, bool includeDelay) {
    return DOTween::Restart(target, includeDelay);
}

}  // namespace gd
