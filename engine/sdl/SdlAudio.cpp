/*
 * Resolves each resource name to a full path and hands it to the mixer together with the original
 * name. The mixer pointer is the only state: open() fills it and end() drops it, and each method
 * checks it first, so calls after end() do nothing and queries answer false.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SilentAudio.h"

namespace engine {

std::shared_ptr<SdlAudio> SdlAudio::open() {
    std::unique_ptr<SdlMixer> mixer = SdlMixer::open();
    if (!mixer) return nullptr;
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<SdlAudio>(new SdlAudio(std::move(mixer)));
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (mixer_) mixer_->playMusic(FileUtils::fullPath(path), path, loop);
}

void SdlAudio::stopBackgroundMusic() {
    if (mixer_) mixer_->stopMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    if (mixer_) mixer_->pauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (mixer_) mixer_->resumeMusic();
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    return mixer_ && mixer_->isMusicPlaying();
}

int32_t SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                             float gain) {
    // The same kind of answer as a count gone wrong: -1 stands for no effect once the mixer is
    // gone.
    if (!mixer_) return -1;
    return mixer_->playEffect(FileUtils::fullPath(path), path, loop, pan, gain);
}

void SdlAudio::preloadEffect(const std::string& path) {
    if (mixer_) mixer_->preloadEffect(FileUtils::fullPath(path), path);
}

void SdlAudio::pauseAllEffects() {
    if (mixer_) mixer_->pauseAllEffects();
}

void SdlAudio::resumeAllEffects() {
    if (mixer_) mixer_->resumeAllEffects();
}

void SdlAudio::stopAllEffects() {
    if (mixer_) mixer_->stopAllEffects();
}

bool SdlAudio::isEffectPlaying(int32_t id) const {
    return mixer_ && mixer_->isEffectPlaying(id);
}

void SdlAudio::end() {
    mixer_.reset();
}

std::shared_ptr<AudioPlayer> createSdlAudio() {
    // open() answers null when no device opens, and the game then gets the silent player.
    if (std::shared_ptr<SdlAudio> audio = SdlAudio::open()) return audio;
    log("SdlAudio: playing without sound");
    return std::make_shared<SilentAudio>();
}

}  // namespace engine
