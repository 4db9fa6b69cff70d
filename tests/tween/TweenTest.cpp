/*
 * Checks the tween library by stepping a headless host through set amounts of game time and
 * comparing the values reached with results worked out by hand. Some tests drive the fixture's own
 * float, others a slider, an image or a transform, which also covers the shortcuts and what
 * happens when a target is killed or freed. The last tests call the ease functions directly, with
 * no frames at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "support/EngineFixture.h"

using namespace gd;

namespace {
// Some tests set the time scale to 0. The destructor puts it back to 1 even after a failed
// assertion, so that time moves again for the next test.
class TweenTest : public gdtest::EngineTest {
  protected:
    ~TweenTest() override { Time::timeScale(1); }
    float value = 0;
    Tweener Value(float end, float duration) {
        // The tween reads and writes the fixture's value, which starts at 0 in each test, so
        // Value(1, 1) runs from 0 to 1 in one second.
        return DOTween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};
constexpr float kTol = 1e-3f;
}  // namespace

TEST_F(TweenTest, YoyoSliderTweenTakesTwiceItsDurationForAFullCycle) {
    auto* slider = GameObject::Create("Bar")->AddComponent<Slider>();
    slider->value(0);
    // The duration is that of one leg, so there and back takes 2 s. InOutSine is at 0.5 halfway
    // through a leg in either direction, and -1 loops without end.
    DOValue(slider, 1, 1)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo)->SetUpdate(true);

    Advance(0.5);
    EXPECT_NEAR(slider->value(), 0.5f, kTol);
    Advance(0.5);
    EXPECT_NEAR(slider->value(), 1.0f, kTol);  // there after 1 s
    Advance(0.5);
    EXPECT_NEAR(slider->value(), 0.5f, kTol);  // on the way back
    Advance(0.5);
    EXPECT_NEAR(slider->value(), 0.0f, kTol);  // back after 2 s
    Advance(1.0);
    EXPECT_NEAR(slider->value(), 1.0f, kTol);  // and on again
}

TEST_F(TweenTest, UnscaledTweenRunsWhileGameTimeStandsStill) {
    float scaled = 0, unscaled = 0;
    Time::timeScale(0);
    Frames(1);  // the new scale governs the frames after this one
    DOTween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1)->SetEase(Ease::Linear);
    DOTween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        ->SetEase(Ease::Linear)
        ->SetUpdate(true);
    // Advance still comes to its end with the scale at 0, while the scaled tween receives no time.
    Advance(0.5);
    EXPECT_NEAR(unscaled, 0.5f, kTol);
    EXPECT_EQ(scaled, 0.0f);

    Time::timeScale(1);
    Frames(1);
    // The unscaled tween has now had both halves of its second; the scaled one has had only this
    // half.
    Advance(0.5);
    EXPECT_NEAR(unscaled, 1.0f, kTol);
    EXPECT_NEAR(scaled, 0.5f, kTol);
}

TEST_F(TweenTest, RestartReturnsToTheStartAndReplaysTheDelay) {
    auto t = Value(1, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    Advance(0.4);
    EXPECT_EQ(value, 0.0f);  // still waiting
    // In all 1.0 s has passed, of which 0.5 s was delay, so the linear tween is halfway.
    Advance(0.6);
    EXPECT_NEAR(value, 0.5f, kTol);

    t->Restart();
    EXPECT_EQ(value, 0.0f);  // the start value at once
    Advance(0.4);
    EXPECT_EQ(value, 0.0f);  // the delay again
    Advance(0.6);
    EXPECT_NEAR(value, 0.5f, kTol);

    // With the delay kept, the value would still be 0 after the next 0.5 s.
    t->Restart(false);  // without the delay it runs at once
    Advance(0.5);
    EXPECT_NEAR(value, 0.5f, kTol);
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    auto t = Value(1, 1)->SetEase(Ease::Linear);
    Advance(0.3);
    t->Pause();
    const float held = value;
    Advance(0.5);
    EXPECT_EQ(value, held);
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    // 0.3 s before the pause and 0.7 s after it make up the whole second; the 0.5 s between must
    // not count.
    Advance(0.7);
    EXPECT_NEAR(value, 1.0f, kTol);
    // A finished tween may already have been killed, so either state is accepted.
    EXPECT_TRUE(t->IsComplete() || !t->IsActive());
}

TEST_F(TweenTest, LoopsAndCallbacks) {
    int completes = 0, steps = 0;
    Value(1, 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(3, LoopType::Restart)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++completes; });
    // Loops of 0.5 s end at 0.5, 1.0 and 1.5 s, so two steps have been counted here and the tween
    // is not yet complete.
    Advance(1.0);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 0);
    // The wide tolerance leaves room for a frame that runs a little into the third loop: 0.05 is
    // 25 ms of a 0.5 s loop.
    EXPECT_NEAR(value, 0.0f, 0.05f);  // a restart loop jumps back to the start
    Advance(0.6);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    // The last loop stays at its end value instead of jumping back to the start.
    EXPECT_EQ(value, 1.0f);
    Advance(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);  // completed tweens are killed
}

TEST_F(TweenTest, DelayedCallFiresOnceOnUnscaledTimeByDefault) {
    int calls = 0, gameCalls = 0;
    Time::timeScale(0);
    Frames(1);
    DOTween::DelayedCall(1.5f, [&] { ++calls; });
    // The final false puts this call on scaled time, so it waits for as long as the scale is 0.
    DOTween::DelayedCall(
        1.5f, [&] { ++gameCalls; }, false);
    Advance(1.4);
    EXPECT_EQ(calls, 0);
    // 1.4 + 0.2 = 1.6 s, just past the 1.5 s delay.
    Advance(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gameCalls, 0);
    Time::timeScale(1);
    // The scaled call begins to count only now, and 2 s covers its 1.5 s. The unscaled call must
    // not fire again.
    Advance(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, KillingATargetStopsOnlyItsTweens) {
    auto* go = RectTransform::Create("Prompt")->gameObject();
    auto* img = go->AddComponent<Image>();
    img->type = ImageType::Filled;
    auto* other = RectTransform::Create("Other")->gameObject()->AddComponent<Image>();
    bool completed = false;
    DOFade(img, 0, 1)->OnComplete([&] { completed = true; });
    DOFillAmount(img, 0, 1);
    DOFade(other, 0, 1)->SetEase(Ease::Linear);
    Advance(0.5);
    const Color mid = img->color();

    // The fade and the fill both have img as their target, hence two; the fade on the other image
    // is left running.
    EXPECT_EQ(DOKill(img), 2);
    Advance(1.0);
    EXPECT_EQ(img->color(), mid);
    EXPECT_FALSE(completed);
    // This fade had 1.5 s for its 1 s and so reached its end.
    EXPECT_EQ(other->color().a, 0.0f);

    // Killing with complete jumps to the end and sends the completion.
    DOFade(img, 0.25f, 1)->OnComplete([&] { completed = true; });
    // A fade of 1 s ends here with no frame run, so the end value and the callback come from
    // DOKill itself.
    DOKill(img, true);
    EXPECT_EQ(img->color().a, 0.25f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, FreedTargetStopsItsTweenSilently) {
    auto* go = RectTransform::Create("Item")->gameObject();
    int updates = 0, completes = 0;
    DOScale(go->transform(), 2, 1)->OnUpdate([&] { ++updates; })->OnComplete([&] { ++completes; });
    // This tween loops without end, so a count of 0 below can only come from the loss of its
    // target.
    DOLocalMoveY(go->transform(), 100, 1)->SetLoops(-1, LoopType::Yoyo);
    Advance(0.2);
    const int before = updates;
    Object::Destroy(go);
    Advance(1.5);  // under the sanitizer, any touch of the freed transform would be caught
    EXPECT_EQ(updates,
              before + 1);  // the frame of the Destroy still ran (the object lives to its end)
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ShortcutsDriveTheirValues) {
    auto* rt = RectTransform::Create("Thing", nullptr, {100, 100});
    rt->localPosition({10, 20, 0});
    DOLocalMoveY(rt, 120, 1)->SetEase(Ease::Linear);
    // One leg takes 0.5 s: the scale goes from 1 to 1.2 by 0.5 s and is back at 1 by 1.0 s.
    DOScale(rt, Vector3{1.2f, 1.2f, 1.2f}, 0.5f)->SetLoops(-1, LoopType::Yoyo);
    Advance(0.5);
    // Halfway from 20 to 120 is 70, while x must keep its 10.
    EXPECT_NEAR(rt->localPosition().y, 70, 0.1f);
    EXPECT_NEAR(rt->localPosition().x, 10, 1e-4f);
    EXPECT_NEAR(rt->localScale().x, 1.2f, kTol);
    Advance(0.5);
    EXPECT_NEAR(rt->localPosition().y, 120, 1e-3f);
    EXPECT_NEAR(rt->localScale().x, 1.0f, kTol);  // back to its starting scale
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Value(1, 1);
    Advance(0.5);
    // OutQuad is 1 - (1 - t)², so halfway gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(value, 0.75f, kTol);
}

TEST_F(TweenTest, InOutSineAtKnownPoints) {
    const struct {
        float t, expected;
    } points[] = {{0, 0}, {0.25f, 0.1464466f}, {0.5f, 0.5f}, {0.75f, 0.8535534f}, {1, 1}};
    for (auto p : points)
        EXPECT_NEAR(Evaluate(Ease::InOutSine, p.t), p.expected, 1e-5f) << "t=" << p.t;
}

TEST_F(TweenTest, EveryEaseRunsFromZeroToOneAndOutMirrorsIn) {
    // Each row holds in, out and in-out in that order; the checks below pick them by index.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        for (Ease e : f) {
            SCOPED_TRACE(static_cast<int>(e));
            EXPECT_NEAR(Evaluate(e, 0), 0, 1e-4f);
            EXPECT_NEAR(Evaluate(e, 1), 1, 1e-4f);
            // A point inside the range catches a curve that meets both ends but gives NaN or
            // infinity between them.
            EXPECT_TRUE(std::isfinite(Evaluate(e, 0.37f)));
        }
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
            // Out is in turned about the middle. For the quad family at t = 0.3, in at 0.7 is
            // 0.49, so out must be 0.51.
            EXPECT_NEAR(Evaluate(f[1], t), 1 - Evaluate(f[0], 1 - t), 1e-4f)
                << "out vs in at " << t;
            // in-out is the in curve squeezed into the first half, symmetric about the middle
            EXPECT_NEAR(Evaluate(f[2], t), 1 - Evaluate(f[2], 1 - t), 1e-4f)
                << "in-out symmetry at " << t;
        }
        EXPECT_NEAR(Evaluate(f[2], 0.5f), 0.5f, 1e-4f);
    }
    EXPECT_NEAR(Evaluate(Ease::Linear, 0.3f), 0.3f, 1e-6f);
}
