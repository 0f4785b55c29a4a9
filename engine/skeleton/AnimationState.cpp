/*
 * Runs the clocks of up to eight animation tracks and turns them into one pose. setAnimation() and
 * addAnimation() fill a track's current entry or its queue, update() moves each active track on
 * through advance(), and apply() only reads the outcome, so time and pose are separate steps. A
 * queued entry's delay is measured on the clock of the entry before it, which is why entry times
 * keep growing and are wrapped only in localTime().
 */
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

// The vector gets its full size here and is not resized later, so pointers from track() and
// getCurrent() stay valid for the object's life.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), tracks_(MAX_TRACKS) {}

AnimationState::Track* AnimationState::track(int index) {
    if (index < 0 || index >= MAX_TRACKS) {
        log("AnimationState: no track %d", index);
        return nullptr;
    }
    return &tracks_[index];
}

const SkeletonAnimationData* AnimationState::find(const std::string& name) const {
    const SkeletonAnimationData* animation = data_->findAnimation(name);
    if (!animation) log("AnimationState: no animation %s", name.c_str());
    return animation;
}

bool AnimationState::setAnimation(int index, const std::string& name, bool loop) {
    Track* t = track(index);
    const SkeletonAnimationData* animation = find(name);
    // Tested before anything is written: a bad track or name leaves the track playing as it was.
    if (!t || !animation) return false;
    t->queue.clear();
    t->current = TrackEntry{animation, loop, 0, 0};
    t->active = true;
    return true;
}

bool AnimationState::addAnimation(int index, const std::string& name, bool loop, float delay) {
    Track* t = track(index);
    const SkeletonAnimationData* animation = find(name);
    if (!t || !animation) return false;
    if (!t->active) {
        t->current = TrackEntry{animation, loop, delay > 0 ? delay : 0, 0};
        t->active = true;
        return true;
    }
    const TrackEntry& last = t->queue.empty() ? t->current : t->queue.back();
    if (delay <= 0) {
        // Turns "after the previous entry ends" into a time on that entry's clock. A loop of 2 s
        // that has run 5 s ends its pass at 2 * (1 + 2) = 6, so a delay of -0.5 starts the new
        // entry at 5.5.
        const float duration = last.animation->duration;
        float end = duration;
        // Only the current entry has run; a looping one ends with the loop it is in.
        if (last.loop && duration > 0 && t->queue.empty())
            end = duration * (1 + std::floor(last.time / duration));
        delay += end;
        if (delay < 0) delay = 0;
    }
    t->queue.push_back(TrackEntry{animation, loop, delay, 0});
    return true;
}

void AnimationState::clearTracks() {
    for (Track& t : tracks_) t = Track{};
}

void AnimationState::clearTrack(int index) {
    if (Track* t = track(index)) *t = Track{};
}

const AnimationState::TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || index >= MAX_TRACKS || !tracks_[index].active) return nullptr;
    return &tracks_[index].current;
}

std::size_t AnimationState::queuedCount(int index) const {
    if (index < 0 || index >= MAX_TRACKS) return 0;
    return tracks_[index].queue.size();
}

void AnimationState::update(float dt) {
    if (dt <= 0) return;
    for (int i = 0; i < MAX_TRACKS; ++i)
        if (tracks_[i].active) advance(i, tracks_[i], dt);
}

void AnimationState::advance(int index, Track& t, float dt) {
    TrackEntry& entry = t.current;
    if (entry.delay > 0) {
        // An entry added to an empty track waits before it starts.
        const float wait = std::min(entry.delay, dt);
        // With 0.3 s left to wait and a step of 0.5 s, the remaining 0.2 s is played in this same
        // call.
        entry.delay -= wait;
        dt -= wait;
        if (dt <= 0) return;
    }
    const float duration = entry.animation->duration;
    const float before = entry.time;
    entry.time += dt;
    // Completion of one pass (or of the one-shot).
    if (onComplete_ && duration > 0) {
        // A loop completes when the count of whole passes rises: with a duration of 1 s, going
        // from 0.9 to 1.1 changes it from 0 to 1.
        const bool crossed = entry.loop
                                 ? std::floor(entry.time / duration) > std::floor(before / duration)
                                 : before < duration && entry.time >= duration;
        if (crossed) onComplete_(index, entry.animation->name);
    } else if (onComplete_ && duration <= 0 && before == 0) {
        // An animation without length completes on its first step, while its clock still stands at
        // 0.
        onComplete_(index, entry.animation->name);
    }
    if (!t.queue.empty() && entry.time >= t.queue.front().delay) {
        // The next entry takes over; time past its start carries into it.
        const float carried = entry.time - t.queue.front().delay;
        TrackEntry next = t.queue.front();
        t.queue.pop_front();
        next.delay = 0;
        next.time = 0;
        t.current = next;
        // Recursion lets one long step run through several queued entries; each takeover removes
        // one from the queue.
        if (carried > 0) advance(index, t, carried);
        return;
    }
    // Track 0 stays active, and localTime() then holds its entry at the last pose.
    if (t.queue.empty() && !entry.loop && entry.time >= duration && index > 0) t.active = false;
}

float AnimationState::localTime(const TrackEntry& entry) {
    const float duration = entry.animation->duration;
    if (duration <= 0) return 0;
    if (entry.loop) return std::fmod(entry.time, duration);
    return std::min(entry.time, duration);
}

void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setToSetupPose();
    for (const Track& t : tracks_) {
        // A track still waiting for its start is passed over, so the lower tracks show meanwhile.
        if (!t.active || t.current.delay > 0) continue;
        skeleton.applyAnimation(*t.current.animation, localTime(t.current));
    }
    skeleton.updateWorldTransform();
}

}  // namespace engine
