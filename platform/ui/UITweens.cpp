/*
 * Builds tweens for UI components. Apart from DOText, each function hands TweenValue a target, an
 * end value and two small functions, one that reads the current value and one that writes the
 * next. DOText has no value to blend, so it supplies its own capture, apply and finish steps,
 * which drive how many characters show.
 */
#include "platform/ui/UITweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/tween/ValueTween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gd {

// Colour arithmetic for DOColor only; found by TweenValue through Color's namespace.
static Color operator-(Color a, Color b) {
    // Differences may be negative and are not clamped: red going from 1.0 to 0.2 gives -0.8, and
    // half of that added to 1.0 gives 0.6.
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
static Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
static Color operator*(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

Tweener DOValue(Slider* s, float end, float duration, bool snapping) {
    // Only the written value is rounded, with halves going away from zero: 2.5 is set as 3, and an
    // end of 7.4 comes to rest on 7.
    return TweenValue(
        s, end, duration, [](Slider& x) { return x.value(); },
        [snapping](Slider& x, float v) { x.value(snapping ? std::round(v) : v); });
}

Tweener DOFillAmount(Image* img, float end, float duration) {
    // The end is clamped before the tween is made. From 0, an unclamped end of 1.5 would pass 1.0
    // after two thirds of a linear run.
    return TweenValue(
        img, std::clamp(end, 0.0f, 1.0f), duration, [](Image& x) { return x.fillAmount(); },
        [](Image& x, float v) { x.fillAmount(v); });
}

Tweener DOFade(Graphic* g, float end, float duration) {
    return TweenValue(
        g, end, duration, [](Graphic& x) { return x.color().a; },
        [](Graphic& x, float v) { x.SetAlpha(v); });
}

Tweener DOColor(Graphic* g, Color end, float duration) {
    // This writes alpha as well, so a DOFade running on the same graphic competes with it.
    return TweenValue(
        g, end, duration, [](Graphic& x) { return x.color(); },
        [](Graphic& x, Color c) { x.color(c); });
}

Tweener DOAnchorPos(RectTransform* r, Vector2 end, float duration) {
    return TweenValue(
        r, end, duration, [](RectTransform& x) { return x.anchoredPosition(); },
        [](RectTransform& x, Vector2 v) { x.anchoredPosition(v); });
}

Tweener DOAnchorPosX(RectTransform* r, float end, float duration) {
    return TweenValue(
        r, end, duration, [](RectTransform& x) { return x.anchoredPosition().x; },
        [](RectTransform& x, float v) {
            // y is read afresh at each write, so DOAnchorPosY can run on the same rect at the same
            // time.
            x.anchoredPosition({v, x.anchoredPosition().y});
        });
}

Tweener DOAnchorPosY(RectTransform* r, float end, float duration) {
    return TweenValue(
        r, end, duration, [](RectTransform& x) { return x.anchoredPosition().y; },
        [](RectTransform& x, float v) {
            x.anchoredPosition({x.anchoredPosition().x, v});
        });
}

Tweener DOText(Text* text, std::string endValue, float duration, bool richTextEnabled) {
    Ref<Text> ref(text);
    // Shared because capture fills in the count and apply, a separate closure, reads it later.
    auto total = std::make_shared<int>(0);
    Tween::Plugin p;
    p.capture = [ref, endValue, total, richTextEnabled] {
        Text* t = ref.get();
        if (!t) return;
        t->supportRichText = richTextEnabled;
        // The rich-text switch must be set before visibleLength() counts, and the count of 0 must
        // come after text(), which resets it to -1.
        t->text(endValue);
        *total = t->visibleLength();
        t->maxVisibleCharacters = 0;
    };
    // With 10 characters, e = 0.35 gives 3.5 and shows 3. The small addition keeps a product such
    // as 2.99999 from losing a character.
    p.apply = [ref, total](float e, int) {
        if (Text* t = ref.get())
            t->maxVisibleCharacters =
                static_cast<int>(std::floor(e * static_cast<float>(*total) + 1e-4f));
    };
    p.finish = [ref] {
        if (Text* t = ref.get()) t->maxVisibleCharacters = -1;
    };
    return DOTween::Add(duration, std::move(p))->SetTarget(text)->SetEase(Ease::Linear);
}

}  // namespace gd
