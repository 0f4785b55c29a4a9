/*
 * Models playback as a few flags and a set of looping effect ids. Once end() has run, both play
 * calls are refused, and nothing here lifts that.
 */
#include "engine/SilentAudio.h"

namespace engine {

void SilentAudio::playBackgroundMusic(const std::string& path, bool) {
    if (ended_) return;
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
}

// The path stays in music_, so music() still names the last track.
void SilentAudio::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
}

void SilentAudio::pauseBackgroundMusic() {
    // Paused music still counts as playing; with none playing, a pause is not remembered for the
    // next track.
    if (musicPlaying_) musicPaused_ = true;
}

void SilentAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
}

int32_t SilentAudio::playEffect(const std::string&, bool loop, float, float, float) {
    if (ended_) return -1;
    const int32_t id = nextId_++;
    // Ids wrap long before a game could hold that many effects; -1 and 0 stay out of use.
    if (nextId_ <= 0) nextId_ = 1;
    // One-shot effects get an id too, but it is not stored.
    if (loop) looping_.insert(id);
    return id;
}

void SilentAudio::pauseAllEffects() {
    effectsPaused_ = true;
}

void SilentAudio::resumeAllEffects() {
    effectsPaused_ = false;
}

void SilentAudio::stopAllEffects() {
    looping_.clear();
    effectsPaused_ = false;
}

void SilentAudio::end() {
    ended_ = true;
    musicPlaying_ = false;
    musicPaused_ = false;
    looping_.clear();
}

}  // namespace engine
