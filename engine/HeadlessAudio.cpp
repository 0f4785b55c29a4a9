#include "engine/HeadlessAudio.h"

namespace engine {

void HeadlessAudio::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back({"playMusic", path, loop, -1});
    if (ended_) return;
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void HeadlessAudio::stopBackgroundMusic() {
    calls_.push_back({"stopMusic", "", false, -1});
    musicPlaying_ = false;
    musicPaused_ = false;
}

void HeadlessAudio::pauseBackgroundMusic() {
    calls_.push_back({"pauseMusic", "", false, -1});
    if (musicPlaying_) musicPaused_ = true;
}

void HeadlessAudio::resumeBackgroundMusic() {
    calls_.push_back({"resumeMusic", "", false, -1});
    musicPaused_ = false;
}

int32_t HeadlessAudio::playEffect(const std::string& path, bool loop, float, float, float) {
    const int32_t id = ended_ ? -1 : nextId_++;
    calls_.push_back({"playEffect", path, loop, id});
    if (loop && id >= 0) looping_.insert(id);
    return id;
}

void HeadlessAudio::preloadEffect(const std::string& path) {
    calls_.push_back({"preloadEffect", path, false, -1});
}

void HeadlessAudio::pauseAllEffects() {
    calls_.push_back({"pauseEffects", "", false, -1});
    effectsPaused_ = true;
}

void HeadlessAudio::resumeAllEffects() {
    calls_.push_back({"resumeEffects", "", false, -1});
    effectsPaused_ = false;
}

void HeadlessAudio::stopAllEffects() {
    calls_.push_back({"stopEffects", "", false, -1});
    looping_.clear();
    effectsPaused_ = false;
}

void HeadlessAudio::end() {
    calls_.push_back({"end", "", false, -1});
    ended_ = true;
    musicPlaying_ = false;
    musicPaused_ = false;
    looping_.clear();
}

std::vector<HeadlessAudio::Call> HeadlessAudio::callsOf(const std::string& op) const {
    std::vector<Call> matching;
    for (const Call& call : calls_) {
        if (call.op == op) matching.push_back(call);
    }
    return matching;
}

}  // namespace engine
