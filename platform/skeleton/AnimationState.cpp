/*
 * Runs a chain of playbacks on each track and reports their start, completion and end to handlers.
 * Changes to the tracks only push events onto a shared queue, which Dispatch drains once the
 * tracks are consistent again. While it drains, dispatching_ makes calls from handlers leave their
 * events for the loop already running. A frame calls Update to advance time and then Apply to pose
 * the skeleton from the current entries.
 */
#include "platform/skeleton/AnimationState.h"

#include <cmath>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/skeleton/Skeleton.h"

namespace gd {

namespace {
// Frame deltas summed in floating point land a hair short of a duration they should reach.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

template <class... Args>
void SkeletonEvent<Args...>::Invoke(Args... args) const {
    const auto handlers = handlers_;  // a handler may add handlers
    for (const auto& h : handlers) {
        try {
            h(args...);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("animation event handler failed: ") + e.what());
        } catch (...) {
            Debug::LogError("animation event handler failed");
        }
    }
}
// The body of Invoke is visible only in this file, so other files link against this instantiation.
template class SkeletonEvent<TrackEntry&>;

float TrackEntry::AnimationTime() const {
    const double d = animation_->duration();
    if (trackTime_ <= 0) return 0;
    // With a duration of 2, a track time of 5 gives 1 when looping and 2 otherwise. A zero
    // duration is kept away from fmod, which would return NaN.
    if (loop_) return d > 0 ? static_cast<float>(std::fmod(trackTime_, d)) : 0.0f;
    return static_cast<float>(trackTime_ < d ? trackTime_ : d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, std::string_view name, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    std::shared_ptr<const Animation> anim;
    // The search does not stop at a match, so the last of several animations with the same name is
    // used.
    for (const auto& a : data_->animations)
        if (a->name() == name) anim = a;
    if (!anim) {
        Debug::LogError("skeleton " + data_->name + ": no animation \"" + std::string(name) + "\"");
        anim = std::make_shared<Animation>(std::string(name), 0.0f);
    }
    e->animation_ = std::move(anim);
    e->trackIndex_ = track;
    e->loop_ = loop;
    return e;
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
    // Follows the queue behind the entry too, so entries that never started also get an End event.
    // The ended_ flag keeps it to one per entry.
    for (auto e = entry; e; e = e->next_) {
        if (e->ended_) continue;
        e->ended_ = true;
        // Set only while handlers run. An entry that Update itself replaces must still deliver the
        // Complete queued just before its End.
        if (dispatching_) e->endedWhileDispatching_ = true;
        queue_.push_back({EventKind::End, e});
    }
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
    auto e = NewEntry(track, name, loop);
    if (track < 0 || track >= kMaxTracks) {
        Debug::LogError("skeleton " + data_->name + ": track " + std::to_string(track) +
                        " is out of range");
        // The entry is on no track and gets no events; it only spares the caller a null check.
        e->ended_ = true;
        return e;
    }
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    // Queued before the new entry's Start, so handlers see the old playback end first.
    if (tracks_[track]) EndEntry(tracks_[track]);
    tracks_[track] = e;
    queue_.push_back({EventKind::Start, e});
    if (!dispatching_) Dispatch();
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name,
                                                         bool loop, float delay) {
    if (track < 0 || track >= kMaxTracks || track >= static_cast<int>(tracks_.size()) ||
        !tracks_[track]) {
        auto e = SetAnimation(track, name, loop);
        e->delay = delay > 0 ? delay : 0;
        // The delay is a negative track time: with 0.5, Apply skips the entry until Update has
        // added half a second.
        e->trackTime_ = -e->delay;
        return e;
    }
    auto e = NewEntry(track, name, loop);
    e->delay = delay;
    TrackEntry* last = tracks_[track].get();
    while (last->next_) last = last->next_.get();
    last->next_ = e;
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track]) return;
    // The track is emptied before any handler runs, so GetCurrent returns null inside an End
    // handler unless another handler has refilled it.
    auto e = std::move(tracks_[track]);
    tracks_[track] = nullptr;
    EndEntry(e);
    if (!dispatching_) Dispatch();
}

void AnimationState::ClearTracks() {
    for (auto& t : tracks_) {
        if (!t) continue;
        auto e = std::move(t);
        t = nullptr;
        EndEntry(e);
    }
    // Dispatched once after the loop, because a handler that starts an animation may resize
    // tracks_ and would disturb the iteration.
    if (!dispatching_) Dispatch();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track];
}

void AnimationState::Update(float delta) {
    const double dt = static_cast<double>(delta) * timeScale;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        auto e = tracks_[i];
        if (!e) continue;
        e->trackTime_ += dt * e->timeScale;
        const double duration = e->animation_->duration();
        // Tested before the handover below, so an entry's Complete comes ahead of its End.
        if (!e->loop_ && !e->completed_ && e->trackTime_ + kTimeEpsilon >= duration) {
            e->completed_ = true;
            queue_.push_back({EventKind::Complete, e});
        }
        if (auto next = e->next_) {
            // For a duration of 2, a delay of 3 starts the next entry at 3 and a delay of -0.5 at
            // 1.5. A looping entry hands over on the same rule, since its track time is never
            // wrapped.
            const double startAt =
                next->delay > 0 ? next->delay : std::max(0.0, duration + next->delay);
            if (e->trackTime_ + kTimeEpsilon >= startAt) {
                // Time past the start point carries over: reaching 2.1 with a start at 2 begins
                // the next entry at 0.1. The clamp covers arriving early within kTimeEpsilon.
                const double overshoot = std::max(0.0, e->trackTime_ - startAt);
                // Must be unlinked first, or EndEntry would follow the link and end the successor
                // as well.
                e->next_ = nullptr;
                EndEntry(e);
                next->trackTime_ = overshoot;
                tracks_[i] = next;
                queue_.push_back({EventKind::Start, next});
            }
        }
    }
    Dispatch();
}

void AnimationState::Dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    // Handlers append to the queue; keep draining until it is empty.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // Copied because a handler may grow queue_ and move its elements; the copy also keeps the
        // entry alive.
        Queued q = queue_[i];
        TrackEntry& e = *q.entry;
        switch (q.kind) {
            case EventKind::Start:
                e.Start.Invoke(e);
                break;
            case EventKind::Complete:
                // A handler that already replaced this playback has taken over from it.
                if (e.endedWhileDispatching_) break;
                e.Complete.Invoke(e);
                Complete.Invoke(e);
                break;
            case EventKind::End:
                e.End.Invoke(e);
                break;
        }
    }
    queue_.clear();
    dispatching_ = false;
}

bool AnimationState::Apply(Skeleton& skeleton) const {
    // Starting from the setup pose keeps values from ended animations or an earlier call from
    // lingering, and it happens even when the result is false.
    skeleton.SetBonesToSetupPose();
    skeleton.SetSlotsToSetupPose();
    bool any = false;
    for (const auto& e : tracks_) {
        if (!e || e->trackTime_ < 0) continue;
        e->animation_->Apply(skeleton, e->AnimationTime());
        any = true;
    }
    return any;
}

}  // namespace gd
