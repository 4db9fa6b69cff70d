#pragma once
// Tweens of the UI components' values. Like the transform shortcuts (platform/tween/Shortcuts.h)
// each sets its target, so DOKill(target) stops them and they stop once the target is freed.
#include <string>

#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace gd {

class Graphic;
class Image;
class RectTransform;
class Slider;
class Text;

Tweener DOValue(Slider* slider, float endValue, float duration, bool snapping = false);
Tweener DOFillAmount(Image* image, float endValue, float duration);
// The alpha of a graphic's colour (an image or a text).
Tweener DOFade(Graphic* graphic, float endAlpha, float duration);
Tweener DOColor(Graphic* graphic, Color endValue, float duration);

Tweener DOAnchorPos(RectTransform* rect, Vector2 endValue, float duration);
Tweener DOAnchorPosX(RectTransform* rect, float endValue, float duration);
Tweener DOAnchorPosY(RectTransform* rect, float endValue, float duration);

// Writes `endValue` out character by character over the duration (linear unless eased
// otherwise). Markup is honoured: tags are never shown half-written and do not count as
// characters. The label's text is `endValue` from the start; what shows grows.
Tweener DOText(Text* text, std::string endValue, float duration, bool richTextEnabled = true);

}  // namespace gd
