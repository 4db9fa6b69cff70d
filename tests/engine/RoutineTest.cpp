/*
 * Checks how coroutines wait, nest and end. A routine runs to its first wait as soon as it is
 * started on a behaviour, and the engine resumes it in later frames once the wait is over. The
 * tests count frames on the virtual clock to see when that happens, and end routines by stopping
 * them, by deactivating or destroying their host, or by an exception.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

class Routines : public EngineTest {
  protected:
    gd::Behaviour* NewHost(const char* name = "host") {
        return gd::GameObject::Create(name)->AddComponent<gd::Behaviour>();
    }
};

// Writes its results through pointers, so the variables they point to must outlive the routine.
// The tests preset them to values that no resume would write, such as -1.
gd::Routine WaitGame(double seconds, double* resumedAt, long long* frame) {
    co_await gd::WaitForSeconds{seconds};
    *resumedAt = gd::Time::time();
    *frame = gd::Time::frameCount();
}

TEST_F(Routines, WaitingHalfASecondOfGameTimeResumesAtTheFifteenthFrame) {
    double at = -1;
    long long frame = -1;
    NewHost()->StartCoroutine(WaitGame(0.5, &at, &frame));
    // 0.5 s is 15 periods of 1/30 s. Fifteen frames only bring the clock there; the routine
    // resumes in the sixteenth, whose frame count is 15.
    Frames(15);
    EXPECT_EQ(at, -1);
    Frames(1);
    EXPECT_NEAR(at, 0.5, 1e-6);
    EXPECT_EQ(frame, 15);
}

TEST_F(Routines, GameTimeStandsStillAtTimeScaleZeroButRealTimeGoesOn) {
    double gameAt = -1, realAt = -1;
    long long frame = 0;
    auto* h = NewHost();
    h->StartCoroutine(WaitGame(0.2, &gameAt, &frame));
    // The pointer is passed as a parameter because parameters are copied into the coroutine, while
    // captures would die with this temporary lambda at the end of the statement.
    h->StartCoroutine([](double* out) -> gd::Routine {
        co_await gd::WaitForSecondsRealtime{0.2};
        *out = gd::Time::unscaledTime();
    }(&realAt));
    gd::Time::timeScale(0);
    Frames(30);
    EXPECT_EQ(gameAt, -1);
    // A wait can only end on a frame, so the resume may come up to one period late.
    EXPECT_NEAR(realAt, 0.2, 1.0 / 30 + 1e-6);
}

gd::Routine CountFrames(int* n) {
    while (true) {
        ++*n;
        co_await gd::NextFrame{};
    }
}

TEST_F(Routines, ARoutineEndsWithItsHostObject) {
    int n = 0;
    auto* h = NewHost();
    auto handle = h->StartCoroutine(CountFrames(&n));
    EXPECT_EQ(n, 1);  // runs to its first wait at once
    Frames(3);
    EXPECT_EQ(n, 4);
    gd::Object::Destroy(h->gameObject());  // the host lives to the end of the coming frame
    Frames(3);
    // One more than before: the host's last frame still resumes the routine, and the two frames
    // after it do not.
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(host.engine().runningRoutineCount(), 0);
}

TEST_F(Routines, StopAndDeactivationEndRoutines) {
    int a = 0, b = 0;
    auto* h = NewHost();
    auto ha = h->StartCoroutine(CountFrames(&a));
    h->StartCoroutine(CountFrames(&b));
    h->StopCoroutine(ha);
    Frames(2);
    EXPECT_EQ(a, 1);
    // One count at the start plus one for each of the two frames, while the stopped routine keeps
    // its single count.
    EXPECT_EQ(b, 3);
    h->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(b, 3);
    auto refused = h->StartCoroutine(CountFrames(&a));
    EXPECT_FALSE(refused.valid());
    EXPECT_TRUE(Logged("is inactive"));
}

TEST_F(Routines, ConditionsOperationsAndChildRoutines) {
    std::vector<std::string> steps;
    bool flag = false;
    auto op = std::make_shared<gd::AsyncOperation>();
    auto child = [](std::vector<std::string>* s) -> gd::Routine {
        s->push_back("child start");
        co_await gd::NextFrame{};
        s->push_back("child end");
    };
    // Captures flag, op and child by reference. That works because the lambda and those locals
    // live until the test ends, after the last frame.
    auto parent = [&](std::vector<std::string>* s) -> gd::Routine {
        co_await gd::WaitUntil{[&] { return flag; }};
        s->push_back("flag");
        co_await gd::WaitForOperation{op};
        s->push_back("op");
        co_await child(s);
        s->push_back("after child");
    };
    NewHost()->StartCoroutine(parent(&steps));
    Frames(2);
    EXPECT_TRUE(steps.empty());
    flag = true;
    Frames(1);
    // The flag lets the routine pass its first wait, and the unfinished operation then holds it.
    EXPECT_EQ(steps, (std::vector<std::string>{"flag"}));
    op->Complete();
    Frames(4);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"flag", "op", "child start", "child end", "after child"}));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    int n = 0;
    auto* h = NewHost("thrower");
    h->StartCoroutine([]() -> gd::Routine {
        // Waits once so that the exception is thrown inside a frame and not within StartCoroutine.
        co_await gd::NextFrame{};
        throw std::runtime_error("bad step");
    }());
    h->StartCoroutine(CountFrames(&n));
    Frames(3);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(Logged("exception in a routine of thrower: bad step"));
}

}  // namespace
}  // namespace gdtest
