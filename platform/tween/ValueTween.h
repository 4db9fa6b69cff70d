#pragma once
// The tween of one value read and written through accessors: the common part of every shortcut
// (the transform ones here, the UI ones beside the UI's components).
#include <memory>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace gd {

// A tween of a value of type V, read and written through a target held by Ref so that a freed
// target is never touched. V needs V - V, V + V and V * float.
template <class T, class V, class Get, class Set>
Tweener TweenValue(T* target, V end, float duration, Get get, Set set) {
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

}  // namespace gd
