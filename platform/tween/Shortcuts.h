#pragma once
// Tweens of the UI's and the scene's common values. Each sets its target (the component it
// drives), so DOTween::Kill(target) stops them and they stop by themselves once the target is
// freed.
#include <string>

#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace gd {

class Graphic;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;

Tweener DOValue(Slider* slider, float endValue, float duration, bool snapping = false);
Tweener DOFillAmount(Image* image, float endValue, float duration);
// The alpha of a graphic's colour (an image or a text).
Tweener DOFade(Graphic* graphic, float endAlpha, float duration);
Tweener DOColor(Graphic* graphic, Color endValue, float duration);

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
Tweener DOAnchorPos(RectTransform* rect, Vector2 endValue, float duration);
Tweener DOAnchorPosX(RectTransform* rect, float endValue, float duration);
Tweener DOAnchorPosY(RectTransform* rect, float endValue, float duration);

// Writes `endValue` out character by character over the duration (linear unless eased
// otherwise). Markup is honoured: tags are never shown half-written and do not count as
// characters. The label's text is `endValue` from the start; what shows grows.
Tweener DOText(Text* text, std::string endValue, float duration, bool richTextEnabled = true);

// Stops every tween of the target; with complete, they jump to their ends first.
int DOKill(const Object* target, bool complete = false);
int DOPause(const Object* target);
int DOPlay(const Object* target);
int DORestart(const Object* target, bool includeDelay = true);

}  // namespace gd
