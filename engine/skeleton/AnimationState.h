#pragma once
// AnimationState: the animation tracks of one skeleton. Track 0 usually loops a base animation
// ("Idle"); a higher track plays over it (a one-shot "Senang"), overriding only what its own
// animation keys.
//
//   engine::AnimationState state(data);
//   state.setAnimation(0, "Idle", true);          // replaces track 0 and drops its queue
//   state.addAnimation(1, "Senang", false, 0);    // queued after track 1's current entry
//   state.update(dt);                             // advance time
//   state.apply(skeleton);                        // pose: setup pose, then tracks 0, 1, ...
//   state.clearTracks();
//
// Queueing: on an empty track the entry starts after `delay` seconds. Behind another entry, a
// positive delay counts from the start of the previous entry; a delay <= 0 means "when the
// previous entry ends" (a looping one: at the end of its current loop) plus the delay.
// A one-shot entry with nothing queued behind it leaves its track when it ends (on track 0 it
// holds its last pose instead), so the tracks below show through again; a looping entry stays
// until replaced or cleared.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class AnimationState {
  public:
    struct TrackEntry {
        const SkeletonAnimationData* animation = nullptr;
        bool loop = false;
        float delay = 0;  // queued: time after the previous entry's start; current: still to wait
        float time = 0;   // seconds into the animation (playing entries)
    };

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // False (and a log line) when the skeleton has no animation of that name.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);

    void update(float dt);
    void apply(Skeleton& skeleton) const;

    // The playing (or waiting) entry of a track, or nullptr when the track is empty.
    const TrackEntry* getCurrent(int track) const;
    std::size_t queuedCount(int track) const;

    // Called with the track and the animation's name each time an entry ends (a loop finishing
    // one pass counts as well).
    void setCompleteListener(std::function<void(int, const std::string&)> listener) {
        onComplete_ = std::move(listener);
    }

  private:
    struct Track {
        bool active = false;
        TrackEntry current;
        std::deque<TrackEntry> queue;
    };

    static constexpr int MAX_TRACKS = 8;
    Track* track(int index);
    const SkeletonAnimationData* find(const std::string& name) const;
    static float localTime(const TrackEntry& entry);
    void advance(int index, Track& track, float dt);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::function<void(int, const std::string&)> onComplete_;
};

}  // namespace engine
