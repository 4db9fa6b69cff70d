#pragma once
// The frame loop and the world it drives. One frame, in order:
//   1 PollEvents hooks (window events, pointer routing)   2 main-thread work
//   3 Start of behaviours created since the last frame     4 Update
//   5 routines waiting for a frame or a time, then Tick hooks (tweens, timers)
//   6 LateUpdate, then AfterLateUpdate hooks               7 Render hooks
//   8 routines waiting for the end of the frame            9 deferred destruction
//  10 pace to the target frame rate (virtual clock: advance exactly one period)
// An exception thrown by any callback ends that call only; it is logged with the object's name
// and the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace gd {

class Behaviour;
class GameObject;
class Scene;

enum class FrameStage { PollEvents, Tick, AfterLateUpdate, Render };

class Engine {
  public:
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; set while one exists.
    static Engine& Current();
    static bool HasCurrent();

    void Frame();

    // Scenes. New root objects go to the active scene.
    Scene* CreateScene(std::string name);
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* scene);
    Scene* persistentScene() const { return persistent_.get(); }
    Scene* FindScene(std::string_view name) const;
    // Destroys the scene's objects at the end of the frame, then closes it.
    void UnloadScene(Scene* scene);
    std::vector<Scene*> scenes() const;

    // Hooks of other layers into the frame; returns an id for RemoveHook.
    int AddHook(FrameStage stage, std::function<void()> hook);
    void RemoveHook(int id);

    // Destroys every object of every scene, the persistent one included, through the normal
    // path (OnDisable, OnDestroy), now. For shutting down in a known order.
    void DestroyAll();

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Calls `fn` and logs (instead of propagating) whatever it throws.
    static void Guard(std::string_view where, const std::function<void()>& fn);

    // Time, as Time:: reads it.
    Clock& clock() { return *clock_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    long long frameCount() const { return frameCount_; }
    // The frame a wait begins in: between frames (before the first, or from test code) it
    // counts as the end of the previous one, so "next frame" is the coming one.
    long long waitStamp() const { return inFrame_ ? frameCount_ : frameCount_ - 1; }
    float timeScale() const { return timeScale_; }
    void timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void targetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool quitRequested() const { return quitRequested_; }
    // When the current frame period ends on the clock (the next frame is due).
    double nextFrameDue() const { return deadline_; }
    void RequestQuit() { quitRequested_ = true; }
    // The frame being run does not wait out its period on the real clock: the display asks for
    // it while nothing has been shown yet, so the start-up frames that only load run back to
    // back and the first picture comes as soon as it is ready. The virtual clock still advances
    // a whole period.
    void SkipWait() { skipWait_ = true; }

    // Called by behaviours and objects; not for game code.
    void OnAwake(Behaviour* b);
    void QueueDestroy(Object* o);
    RoutineHandle StartRoutine(Behaviour* host, Routine routine);
    void StopRoutines(const Behaviour* host);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    int runningRoutineCount() const;

  private:
    struct RoutineEntry;
    enum class RoutinePhase { Frame, EndOfFrame };
    void RunStarts();
    void RunUpdates(bool late);
    void RunRoutines(RoutinePhase phase);
    bool Resume(RoutineEntry& e);
    void RunHooks(FrameStage stage);
    void FlushDestroyed();

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<Scene*> unloading_;

    std::vector<Ref<Behaviour>> starting_;
    std::vector<Ref<Behaviour>> updating_;
    std::vector<Ref<Behaviour>> lateUpdating_;
    std::vector<RoutineEntry> routines_;
    std::vector<Ref<Object>> destroyQueue_;

    struct Hook {
        int id;
        FrameStage stage;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    float deltaTime_ = 0, unscaledDelta_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    double frameStart_ = 0;
    double deadline_ = 0;  // when the current frame should end (real clock)
    long long frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 30;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool skipWait_ = false;
};

}  // namespace gd
