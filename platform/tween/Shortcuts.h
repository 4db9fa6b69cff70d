#pragma once
// Tweens of the scene's common values. Each sets its target (the component it drives), so
// DOTween::Kill(target) stops them and they stop by themselves once the target is freed. The
// tweens of the UI's components are in platform/ui/UITweens.h.
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace gd {

class Transform;

Tweener DOScale(Transform* transform, Vector3 endValue, float duration);
Tweener DOScale(Transform* transform, float endValue, float duration);
Tweener DOScaleX(Transform* transform, float endValue, float duration);
Tweener DOScaleY(Transform* transform, float endValue, float duration);
Tweener DOMove(Transform* transform, Vector3 endValue, float duration);
Tweener DOMoveX(Transform* transform, float endValue, float duration);
Tweener DOMoveY(Transform* transform, float endValue, float duration);
Tweener DOLocalMove(Transform* transform, Vector3 endValue, float duration);
Tweener DOLocalMoveX(Transform* transform, float endValue, float duration);
Tweener DOLocalMoveY(Transform* transform, float endValue, float duration);
Tweener DOLocalRotate(Transform* transform, Vector3 endValue, float duration);

// Stops every tween of the target; with complete, they jump to their ends first.
int DOKill(const Object* target, bool complete = false);
int DOPause(const Object* target);
int DOPlay(const Object* target);
int DORestart(const Object* target, bool includeDelay = true);

}  // namespace gd
