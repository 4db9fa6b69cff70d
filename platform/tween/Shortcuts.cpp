#include "platform/tween/Shortcuts.h"

#include <cmath>
#include <memory>

#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gd {
namespace {
Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color operator*(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// A tween of a value of type V, read and written through a target held by Ref so that a freed
// target is never touched.
template <class T, class V, class Get, class Set>
Tweener Make(T* target, V end, float duration, Get get, Set set) {
    Ref<T> ref(target);
    auto start = std::make_shared<V>();
    Tween::Plugin p;
    p.capture = [ref, start, get] {
        if (T* t = ref.get()) *start = get(*t);
    };
    p.apply = [ref, start, end, set](float e, int loop) {
        T* t = ref.get();
        if (!t) return;
        const V change = end - *start;
        set(*t, *start + change * static_cast<float>(loop) + change * e);
    };
    return DOTween::Add(duration, std::move(p))->SetTarget(target);
}

}  // namespace

Tweener DOValue(Slider* s, float end, float duration, bool snapping) {
    return Make(
        s, end, duration, [](Slider& x) { return x.value(); },
        [snapping](Slider& x, float v) { x.value(snapping ? std::round(v) : v); });
}

Tweener DOFillAmount(Image* img, float end, float duration) {
    return Make(
        img, std::clamp(end, 0.0f, 1.0f), duration, [](Image& x) { return x.fillAmount(); },
        [](Image& x, float v) { x.fillAmount(v); });
}

Tweener DOFade(Graphic* g, float end, float duration) {
    return Make(
        g, end, duration, [](Graphic& x) { return x.color().a; },
        [](Graphic& x, float v) { x.SetAlpha(v); });
}

Tweener DOColor(Graphic* g, Color end, float duration) {
    return Make(
        g, end, duration, [](Graphic& x) { return x.color(); },
        [](Graphic& x, Color c) { x.color(c); });
}

Tweener DOScale(Transform* t, Vector3 end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.localScale(); },
        [](Transform& x, Vector3 v) { x.localScale(v); });
}
Tweener DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3{end, end, end}, duration);
}
Tweener DOScaleX(Transform* t, float end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.localScale().x; },
        [](Transform& x, float v) {
            Vector3 s = x.localScale();
            s.x = v;
            x.localScale(s);
        });
}
Tweener DOScaleY(Transform* t, float end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.localScale().y; },
        [](Transform& x, float v) {
            Vector3 s = x.localScale();
            s.y = v;
            x.localScale(s);
        });
}

Tweener DOMove(Transform* t, Vector3 end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.position(); },
        [](Transform& x, Vector3 v) { x.position(v); });
}
Tweener DOMoveX(Transform* t, float end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.position().x; },
        [](Transform& x, float v) {
            Vector3 p = x.position();
            p.x = v;
            x.position(p);
        });
}
Tweener DOMoveY(Transform* t, float end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.position().y; },
        [](Transform& x, float v) {
            Vector3 p = x.position();
            p.y = v;
            x.position(p);
        });
}
Tweener DOLocalMove(Transform* t, Vector3 end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, Vector3 v) { x.localPosition(v); });
}
Tweener DOLocalMoveX(Transform* t, float end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.localPosition().x; },
        [](Transform& x, float v) {
            Vector3 p = x.localPosition();
            p.x = v;
            x.localPosition(p);
        });
}
Tweener DOLocalMoveY(Transform* t, float end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.localPosition().y; },
        [](Transform& x, float v) {
            Vector3 p = x.localPosition();
            p.y = v;
            x.localPosition(p);
        });
}
Tweener DOLocalRotate(Transform* t, Vector3 end, float duration) {
    return Make(
        t, end, duration, [](Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, Vector3 v) { x.localEulerAngles(v); });
}

Tweener DOAnchorPos(RectTransform* r, Vector2 end, float duration) {
    return Make(
        r, end, duration, [](RectTransform& x) { return x.anchoredPosition(); },
        [](RectTransform& x, Vector2 v) { x.anchoredPosition(v); });
}
Tweener DOAnchorPosX(RectTransform* r, float end, float duration) {
    return Make(
        r, end, duration, [](RectTransform& x) { return x.anchoredPosition().x; },
        [](RectTransform& x, float v) {
            x.anchoredPosition({v, x.anchoredPosition().y});
        });
}
Tweener DOAnchorPosY(RectTransform* r, float end, float duration) {
    return Make(
        r, end, duration, [](RectTransform& x) { return x.anchoredPosition().y; },
        [](RectTransform& x, float v) {
            x.anchoredPosition({x.anchoredPosition().x, v});
        });
}

Tweener DOText(Text* text, std::string endValue, float duration, bool richTextEnabled) {
    Ref<Text> ref(text);
    auto total = std::make_shared<int>(0);
    Tween::Plugin p;
    p.capture = [ref, endValue, total, richTextEnabled] {
        Text* t = ref.get();
        if (!t) return;
        t->supportRichText = richTextEnabled;
        t->text(endValue);
        *total = t->visibleLength();
        t->maxVisibleCharacters = 0;
    };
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

int DOKill(const Object* target, bool complete) {
    return DOTween::Kill(target, complete);
}
int DOPause(const Object* target) {
    return DOTween::Pause(target);
}
int DOPlay(const Object* target) {
    return DOTween::Play(target);
}
int DORestart(const Object* target, bool includeDelay) {
    return DOTween::Restart(target, includeDelay);
}

}  // namespace gd
