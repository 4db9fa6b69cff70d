#pragma once
// Easing curves: map the elapsed fraction of a tween (0..1) to the fraction of its change.
// OutQuad is the default of new tweens.
namespace gd {

enum class Ease {
    Unset,  // use the default
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction at t (clamped to 0..1); back and elastic overshoot outside 0..1 between.
float Evaluate(Ease ease, float t);

}  // namespace gd
