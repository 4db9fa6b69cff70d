#pragma once
// Plays animations on numbered tracks. Each SetAnimation starts a new playback (a TrackEntry)
// whose Complete event fires once, when a playback that does not loop reaches its duration; a
// looped playback never completes. Events are delivered after the update has advanced every
// track, so a handler may start, queue or clear animations freely.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/SkeletonData.h"

namespace gd {

class Skeleton;
class TrackEntry;

// A list of handlers: `entry->Complete += [](gd::TrackEntry& e) { ... };`
template <class... Args>
class SkeletonEvent {
  public:
    using Handler = std::function<void(Args...)>;
    SkeletonEvent& operator+=(Handler h) {
        if (h) handlers_.push_back(std::move(h));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    // Calls every handler; one that throws is logged and the others still run.
    void Invoke(Args... args) const;

  private:
    std::vector<Handler> handlers_;
};

class TrackEntry {
  public:
    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name(); }
    int trackIndex() const { return trackIndex_; }
    bool loop() const { return loop_; }
    // Seconds since this playback started (negative while a queued entry's delay runs).
    double trackTime() const { return trackTime_; }
    // Where in the animation the playback is: wrapped when looping, held at the end otherwise.
    float AnimationTime() const;
    bool isComplete() const { return completed_; }
    // True once the playback was replaced or its track cleared.
    bool isEnded() const { return ended_; }

    float timeScale = 1;
    // Seconds before a queued entry starts; see AnimationState::AddAnimation.
    float delay = 0;

    SkeletonEvent<TrackEntry&> Start;
    SkeletonEvent<TrackEntry&> Complete;
    SkeletonEvent<TrackEntry&> End;

  private:
    friend class AnimationState;
    std::shared_ptr<const Animation> animation_;
    int trackIndex_ = 0;
    bool loop_ = false;
    double trackTime_ = 0;
    bool completed_ = false;
    bool ended_ = false;
    bool endedWhileDispatching_ = false;
    std::shared_ptr<TrackEntry> next_;
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }

    // Starts `name` on `track` now, replacing (ending) whatever played there and anything queued.
    // An unknown name is logged as an error and plays an empty animation that completes on the
    // next update, so the caller's Complete handler still runs. Never returns null.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the last entry of `track`. It starts `delay` seconds after that entry
    // started; a delay <= 0 means at that entry's duration plus delay. On an empty track it starts
    // after `delay` seconds.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop,
                                             float delay = 0);
    // Ends the playback on `track` and what is queued there (their End events fire, never their
    // Complete); with nothing playing, the next Apply shows the setup pose.
    void ClearTrack(int track);
    void ClearTracks();
    // The playback on `track`, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by `delta` seconds (times timeScale), then delivers the events.
    void Update(float delta);
    // Poses the skeleton from its setup pose through the tracks in order (a later track wins
    // where two key the same thing); returns false when no track plays.
    bool Apply(Skeleton& skeleton) const;

    float timeScale = 1;
    // Fired for every entry of this state, after the entry's own handlers.
    SkeletonEvent<TrackEntry&> Complete;

  private:
    enum class EventKind { Start, Complete, End };
    struct Queued {
        EventKind kind;
        std::shared_ptr<TrackEntry> entry;
    };
    std::shared_ptr<TrackEntry> NewEntry(int track, std::string_view name, bool loop);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    void Dispatch();
    static constexpr int kMaxTracks = 64;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Queued> queue_;
    bool dispatching_ = false;
};

}  // namespace gd
