#include "embed/HostAudio.h"

namespace embed {

void HostAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (ended_) return;
    musicPlaying_ = true;
    musicPaused_ = false;
    if (host_.playMusic) host_.playMusic(path, loop);
}

void HostAudio::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    if (host_.stopMusic) host_.stopMusic();
}

void HostAudio::pauseBackgroundMusic() {
    if (musicPlaying_) musicPaused_ = true;
    if (host_.pauseMusic) host_.pauseMusic();
}

void HostAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
    if (host_.resumeMusic) host_.resumeMusic();
}

int32_t HostAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
    if (ended_) return -1;
    if (host_.playEffect) return host_.playEffect(path, loop, pitch, pan, gain);
    return nextId_++;
}

void HostAudio::pauseAllEffects() {
    effectsPaused_ = true;
    if (host_.pauseAllEffects) host_.pauseAllEffects();
}

void HostAudio::resumeAllEffects() {
    effectsPaused_ = false;
    if (host_.resumeAllEffects) host_.resumeAllEffects();
}

void HostAudio::stopAllEffects() {
    effectsPaused_ = false;
    if (host_.stopAllEffects) host_.stopAllEffects();
}

void HostAudio::end() {
    if (ended_) return;
    if (musicPlaying_ && host_.stopMusic) host_.stopMusic();
    if (host_.stopAllEffects) host_.stopAllEffects();
    ended_ = true;
    musicPlaying_ = false;
    musicPaused_ = false;
}

}  // namespace embed
