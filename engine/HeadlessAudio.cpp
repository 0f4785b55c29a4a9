/*
 * Calls are noted in calls_ and, except for preloads, passed on to SilentAudio, so the silent
 * player's own state still follows them. Fields that do not apply keep the defaults of Call (empty
 * path, no loop, id -1), which lets a test compare whole records with ==.
 */
#include "engine/HeadlessAudio.h"

namespace engine {

void HeadlessAudio::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back({"playMusic", path, loop, -1});
    SilentAudio::playBackgroundMusic(path, loop);
}

void HeadlessAudio::stopBackgroundMusic() {
    calls_.push_back({"stopMusic", "", false, -1});
    SilentAudio::stopBackgroundMusic();
}

void HeadlessAudio::pauseBackgroundMusic() {
    calls_.push_back({"pauseMusic", "", false, -1});
    SilentAudio::pauseBackgroundMusic();
}

void HeadlessAudio::resumeBackgroundMusic() {
    calls_.push_back({"resumeMusic", "", false, -1});
    SilentAudio::resumeBackgroundMusic();
}

int32_t HeadlessAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                  float gain) {
    // The base player goes first here, since the record needs the id it answers; pitch, pan and
    // gain are not recorded.
    const int32_t id = SilentAudio::playEffect(path, loop, pitch, pan, gain);
    calls_.push_back({"playEffect", path, loop, id});
    return id;
}

void HeadlessAudio::preloadEffect(const std::string& path) {
    // A preload is only recorded, not forwarded.
    calls_.push_back({"preloadEffect", path, false, -1});
}

void HeadlessAudio::pauseAllEffects() {
    calls_.push_back({"pauseEffects", "", false, -1});
    SilentAudio::pauseAllEffects();
}

void HeadlessAudio::resumeAllEffects() {
    calls_.push_back({"resumeEffects", "", false, -1});
    SilentAudio::resumeAllEffects();
}

void HeadlessAudio::stopAllEffects() {
    calls_.push_back({"stopEffects", "", false, -1});
    SilentAudio::stopAllEffects();
}

void HeadlessAudio::end() {
    calls_.push_back({"end", "", false, -1});
    SilentAudio::end();
}

// Gives copies in call order, so the result outlives clearCalls(); an op that was not recorded
// gives an empty vector.
std::vector<HeadlessAudio::Call> HeadlessAudio::callsOf(const std::string& op) const {
    std::vector<Call> matching;
    for (const Call& call : calls_) {
        if (call.op == op) matching.push_back(call);
    }
    return matching;
}

}  // namespace engine
