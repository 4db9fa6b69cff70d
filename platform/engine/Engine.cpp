/*
 * Runs the frame loop and owns the scenes, frame hooks, coroutines and the queue of objects to
 * destroy. Behaviours enter through OnAwake, wait in a start list until first active and enabled,
 * and only then become eligible for Update and LateUpdate. Callbacks may add behaviours, hooks and
 * routines while a list is being walked, so those loops fix their count beforehand, go by index
 * and leave removal to the end of the pass. Destruction is queued in the same spirit and carried
 * out after the frame's other stages. One engine at a time is current, and its time advances only
 * through Frame.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Scene.h"

namespace gd {
namespace {
Engine* current = nullptr;
// Slack for comparing accumulated time with a deadline: thirty steps of 1/30 may sum to a hair
// under 1, and a one-second wait should not cost an extra frame for that.
constexpr double kTimeEpsilon = 1e-6;
// Upper bound on one frame's time step: after a 2 s stall, game time moves on by 1/3 s at most, so
// timers and movement do not leap.
constexpr double kMaxDeltaTime = 1.0 / 3.0;

// The component's name is read after the callback has thrown, so the component must outlive the
// call; deferred destruction provides for that.
template <class F>
void Invoke(const Component* c, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError("exception in " + c->name() + "." + callback + ": " + e.what());
    } catch (...) {
        Debug::LogError("unknown exception in " + c->name() + "." + callback);
    }
}

// Appends the behaviours of the whole subtree, parents before children, inactive ones included.
// Callers filter afterwards, and the Refs let them notice entries that an earlier callback has
// destroyed.
void CollectBehaviours(GameObject* go, std::vector<Ref<Behaviour>>& out) {
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
    for (int i = 0; i < go->transform()->childCount(); ++i)
        CollectBehaviours(go->transform()->GetChild(i)->gameObject(), out);
}
}  // namespace

struct Engine::RoutineEntry {
    Routine::Handle handle;
    Ref<Behaviour> host;
    std::shared_ptr<RoutineState> state;
    // Still comparable once the host is gone and the Ref above reads null, so StopRoutines can
    // match entries by address alone.
    const Behaviour* hostKey = nullptr;  // identity only, never dereferenced
    bool stopped = false;
};

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (current) throw std::logic_error("only one Engine may exist at a time");
    current = this;
    MainThread::Clear();
    Input::Reset();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    active_ = CreateScene("Boot");
    // Seeds both deltas with one nominal period (1/30 at the default rate), so code dividing by
    // the delta in the first frame does not meet zero.
    deltaTime_ = unscaledDelta_ = 1.0f / static_cast<float>(targetFrameRate_);
    frameStart_ = clock_->Now();
    deadline_ = frameStart_;
}

void Engine::DestroyAll() {
    // Only roots are queued, since flushing a root takes its whole subtree along. The persistent
    // scene is not in scenes_ and needs its own loop.
    for (auto& s : scenes_)
        for (auto* go : s->GetRootGameObjects()) Object::Destroy(go);
    for (auto* go : persistent_->GetRootGameObjects()) Object::Destroy(go);
    FlushDestroyed();
}

Engine::~Engine() {
    // Tear the world down through the normal destruction path so OnDisable/OnDestroy run.
    DestroyAll();
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    scenes_.clear();
    persistent_.reset();
    MainThread::Clear();
    // Cleared last, because the callbacks and destructors run above may still ask for the current
    // engine.
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no Engine exists");
    return *current;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::Frame() {
    // Read by waitStamp: a wait begun inside the frame is stamped with this frame, one begun
    // between frames with the previous one.
    inFrame_ = true;
    RunHooks(FrameStage::PollEvents);
    MainThread::Drain();
    RunStarts();
    RunUpdates(false);
    RunRoutines(RoutinePhase::Frame);
    RunHooks(FrameStage::Tick);
    RunUpdates(true);
    RunHooks(FrameStage::AfterLateUpdate);
    RunHooks(FrameStage::Render);
    RunRoutines(RoutinePhase::EndOfFrame);
    FlushDestroyed();
    inFrame_ = false;

    // A rate of zero or less means no pacing on a real clock (period 0), while a virtual clock
    // still needs a step and takes 1/30.
    const double period = targetFrameRate_ > 0  ? 1.0 / targetFrameRate_
                          : clock_->IsVirtual() ? 1.0 / 30.0
                                                : 0.0;
    // Pace against a deadline that advances by whole periods, so oversleeping in one frame
    // is made up in the next instead of piling up; after a long stall, start afresh.
    const bool skip = skipWait_ && !clock_->IsVirtual();
    skipWait_ = false;
    deadline_ += period;
    if (skip)
        deadline_ = clock_->Now();  // the next frame's period starts now
    else
        clock_->WaitUntil(deadline_);
    const double now = clock_->IsVirtual() ? frameStart_ + period : clock_->Now();
    // At 30 fps, waking 10 ms late leaves the deadline alone, so the next wait is 10 ms shorter.
    // Waking 40 ms late exceeds the 33.3 ms period, and the schedule restarts from now.
    if (now - deadline_ > period) deadline_ = now;
    // Accumulate in double: float steps of 1/30 drift visibly within a minute.
    const double dt = std::min(now - frameStart_, kMaxDeltaTime);
    frameStart_ = now;
    unscaledDelta_ = static_cast<float>(dt);
    deltaTime_ = static_cast<float>(dt * timeScale_);
    time_ += dt * timeScale_;
    unscaledTime_ += dt;
    ++frameCount_;
}

Scene* Engine::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    return scenes_.back().get();
}

void Engine::SetActiveScene(Scene* scene) {
    // Null and the persistent scene are ignored, leaving the previous choice in force.
    if (scene && scene != persistent_.get()) active_ = scene;
}

Scene* Engine::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name && s->isLoaded()) return s.get();
    return nullptr;
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene || scene == persistent_.get() || !scene->loaded_) return;
    // Clearing the flag first hides the scene from FindScene and scenes() at once and turns a
    // second call into a no-op. The Scene itself lives until FlushDestroyed has dealt with its
    // objects.
    scene->loaded_ = false;
    for (auto* go : scene->GetRootGameObjects()) Object::Destroy(go);
    unloading_.push_back(scene);
}

std::vector<Scene*> Engine::scenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->isLoaded()) out.push_back(s.get());
    return out;
}

int Engine::AddHook(FrameStage stage, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, stage, std::move(hook)});
    return nextHookId_++;
}

void Engine::RemoveHook(int id) {
    // Only empties the function, because RunHooks may be walking the vector right now; it erases
    // empty slots after its own loop. A hook removed by an earlier one in the same pass is thus
    // skipped.
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FrameStage stage) {
    // Hooks added during this pass lie beyond n and first run the next time their stage comes
    // round.
    const size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks_[i].stage != stage || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // a hook may add or remove hooks
        Guard("frame hook", fn);
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Engine::Guard(std::string_view where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError("exception in " + std::string(where) + ": " + e.what());
    } catch (...) {
        Debug::LogError("unknown exception in " + std::string(where));
    }
}

void Engine::OnAwake(Behaviour* b) {
    // Every behaviour queues for Start, overridden or not, because RunUpdates goes by started_.
    // The update lists take only types whose mask asks for the callback.
    starting_.emplace_back(b);
    if (b->wantsUpdate_) updating_.emplace_back(b);
    if (b->wantsLateUpdate_) lateUpdating_.emplace_back(b);
}

void Engine::RunStarts() {
    const size_t n = starting_.size();
    std::vector<Ref<Behaviour>> waiting;
    for (size_t i = 0; i < n; ++i) {
        // Copied, since a Start that creates behaviours can reallocate starting_.
        Ref<Behaviour> r = starting_[i];
        Behaviour* b = r.get();
        if (!b || b->started_) continue;
        if (!b->isActiveAndEnabled() || b->IsDestroyed()) {
            waiting.push_back(r);  // starts once it is first active and enabled
            continue;
        }
        // Set before the call, so a Start that throws is logged once and not retried, and the
        // behaviour still gets its updates.
        b->started_ = true;
        Invoke(b, "Start", [b] { b->Start(); });
    }
    // Behaviours woken during these Starts start next frame.
    waiting.insert(waiting.end(), starting_.begin() + static_cast<long>(n), starting_.end());
    // With three entries of which one is inactive, and two more woken by the Starts, three remain:
    // the inactive one, then the two new ones.
    starting_ = std::move(waiting);
}

void Engine::RunUpdates(bool late) {
    auto& list = late ? lateUpdating_ : updating_;
    const size_t n = list.size();
    bool dead = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i].get();
        if (!b) {
            dead = true;
            continue;
        }
        if (!b->started_ || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        if (late)
            Invoke(b, "LateUpdate", [b] { b->LateUpdate(); });
        else
            Invoke(b, "Update", [b] { b->Update(); });
    }
    if (dead) std::erase_if(list, [](const Ref<Behaviour>& r) { return !r; });
}

RoutineHandle Engine::StartRoutine(Behaviour* host, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    routines_.push_back(RoutineEntry{h, Ref<Behaviour>(host), state, host, false});
    const size_t index = routines_.size() - 1;
    // Stamped before the first run: a routine started inside frame 10 gets 10 and can resume from
    // frame 11, while one started just before frame 10 gets 9 and can resume in it.
    h.promise().frame = waitStamp();
    Resume(routines_[index]);
    return RoutineHandle(state);
}

bool Engine::Resume(RoutineEntry& entry) {
    // `entry` may move when the routine starts others; work on copies and the index.
    const size_t index = static_cast<size_t>(&entry - routines_.data());
    Routine::Handle h = entry.handle;
    auto& p = h.promise();
    // Resets the previous wait, so that after resuming, the promise describes only what the
    // routine asked for at its new suspension.
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
    // Looked up again by index, as the routine may have started others and reallocated the vector.
    RoutineEntry& e = routines_[index];
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Debug::LogError("exception in a routine of " +
                            (e.host ? e.host->name() : std::string("a destroyed object")) + ": " +
                            ex.what());
        } catch (...) {
            Debug::LogError("unknown exception in a routine");
        }
    }
    if (p.error || h.done()) {
        e.state->done = true;
        // The entry is emptied but stays in the list, because erasing it here would shift the
        // indices RunRoutines is using. The promise lives in the coroutine frame, so nothing may
        // read p after the destroy.
        e.handle = {};
        h.destroy();
        return false;
    }
    if (p.child) {
        // A nested routine becomes an entry of its own, and the parent waits on a condition that
        // turns true when the child's state is done. An error in the child is logged there and
        // also counts as done, so the parent carries on.
        auto child = std::exchange(p.child, {});
        auto childState = std::make_shared<RoutineState>();
        p.wait = WaitKind::Condition;
        p.condition = [childState] { return childState->done; };
        // Copied out before push_back, which may move the entry that e refers to.
        Ref<Behaviour> host = e.host;
        const Behaviour* key = e.hostKey;
        routines_.push_back(RoutineEntry{child, host, childState, key, false});
        child.promise().frame = waitStamp();
        Resume(routines_.back());
    }
    return true;
}

void Engine::RunRoutines(RoutinePhase phase) {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) continue;
        // Stopped routines are destroyed here rather than in the stop calls, so a routine that
        // stops itself is not destroyed while it is still executing.
        if (e.stopped || !e.host) {
            e.state->done = true;
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        bool ready = false;
        if (phase == RoutinePhase::EndOfFrame) {
            // No frame check here: a wait begun earlier in this frame ends in this same frame.
            // Each entry is visited once per pass, so waiting again from here lasts until the next
            // frame's end.
            ready = p.wait == WaitKind::EndOfFrame;
        } else if (p.frame < frameCount_) {
            switch (p.wait) {
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::GameSeconds:
                    ready = time_ + kTimeEpsilon >= p.until;
                    break;
                case WaitKind::RealSeconds:
                    // Asks the clock directly, so neither the time scale nor the cap on the frame
                    // step stretches a real-time wait.
                    ready = clock_->Now() + kTimeEpsilon >= p.until;
                    break;
                case WaitKind::Condition: {
                    bool ok = false;
                    // A condition that throws leaves ok false: the error is logged and the
                    // condition is tried again next frame.
                    Invoke(e.host.get(), "routine wait condition", [&] { ok = p.condition(); });
                    ready = ok;
                    break;
                }
                default:
                    break;
            }
        }
        if (ready) Resume(routines_[i]);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Engine::StopRoutines(const Behaviour* host) {
    for (auto& e : routines_)
        if (e.handle && e.hostKey == host && !e.stopped) {
            e.stopped = true;
            // Holders of the handle see the routine as done immediately, although its coroutine
            // frame is only freed by the next RunRoutines.
            e.state->done = true;
        }
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    for (auto& e : routines_)
        if (e.state == state) {
            e.stopped = true;
            e.state->done = true;
        }
}

int Engine::runningRoutineCount() const {
    int n = 0;
    for (auto& e : routines_)
        if (e.handle && !e.stopped && e.host) ++n;
    return n;
}

void Engine::QueueDestroy(Object* o) {
    destroyQueue_.emplace_back(o);
}

void Engine::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        // Callbacks below may queue further objects; those land in the emptied queue and are
        // handled by the next turn of the outer loop, within the same flush.
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            Object* o = r.get();
            // Already freed, for example as a child of an object earlier in the batch, or queued
            // twice.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                std::vector<Ref<Behaviour>> behaviours;
                CollectBehaviours(go, behaviours);
                const bool active = go->activeInHierarchy();
                // The subtree gets its OnDisable calls first, then its OnDestroy calls, and only
                // then is memory released, so these callbacks can still reach their siblings and
                // children.
                for (auto& br : behaviours)
                    if (Behaviour* b = br.get(); b && active && b->awake_ && b->enabled_ &&
                                                 b->gameObject()->activeInHierarchy())
                        Invoke(b, "OnDisable", [b] { b->OnDisable(); });
                for (auto& br : behaviours)
                    if (Behaviour* b = br.get(); b && b->awake_)
                        Invoke(b, "OnDestroy", [b] { b->OnDestroy(); });
                for (auto& br : behaviours)
                    if (Behaviour* b = br.get()) StopRoutines(b);
                if (Ref<GameObject>(go)) {
                    auto owned = go->Detach();  // freed here
                }
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* go = c->gameObject();
                if (auto* b = dynamic_cast<Behaviour*>(c)) {
                    if (b->awake_ && b->enabled_ && go->activeInHierarchy())
                        Invoke(b, "OnDisable", [b] { b->OnDisable(); });
                    if (b->awake_) Invoke(b, "OnDestroy", [b] { b->OnDestroy(); });
                    StopRoutines(b);
                }
                if (Ref<Component>(c)) {
                    auto& comps = go->components_;
                    for (auto it = comps.begin(); it != comps.end(); ++it)
                        if (it->get() == c) {
                            GameObject::NoteHierarchyChanged();
                            comps.erase(it);
                            break;
                        }
                }
            }
        }
    }
    if (!unloading_.empty()) {
        // Scenes are closed after the queue has run dry, so their objects have had their callbacks
        // while the scene still existed.
        for (Scene* s : unloading_) {
            if (active_ == s) active_ = nullptr;
            std::erase_if(scenes_, [s](const std::unique_ptr<Scene>& p) { return p.get() == s; });
        }
        unloading_.clear();
        // Keeps an active scene available for new root objects: the most recently created
        // survivor, or a fresh one when none is left.
        if (!active_) active_ = scenes_.empty() ? CreateScene("Untitled") : scenes_.back().get();
    }
}

void Engine::SendApplicationPause(bool paused) {
    // Gathered in full before the first call, because a callback may create, move or destroy
    // objects and disturb the walk.
    std::vector<Ref<Behaviour>> all;
    for (auto* go : persistent_->GetRootGameObjects()) CollectBehaviours(go, all);
    for (auto* s : scenes())
        for (auto* go : s->GetRootGameObjects()) CollectBehaviours(go, all);
    for (auto& r : all)
        if (Behaviour* b = r.get(); b && b->awake_ && b->isActiveAndEnabled())
            Invoke(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    std::vector<Ref<Behaviour>> all;
    for (auto* go : persistent_->GetRootGameObjects()) CollectBehaviours(go, all);
    for (auto* s : scenes())
        for (auto* go : s->GetRootGameObjects()) CollectBehaviours(go, all);
    // Unlike the pause message, this also reaches disabled and inactive behaviours, provided they
    // have been awake.
    for (auto& r : all)
        if (Behaviour* b = r.get(); b && b->awake_)
            Invoke(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

}  // namespace gd
