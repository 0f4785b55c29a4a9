/*
 * Keeps the silent player's state in step with each music and pause request before the host hears
 * of it, so the game's questions get the same answers whether or not the host has sound. Once the
 * player has ended, new music and effects are refused, while stop, pause and resume still go
 * through.
 */
#include "embed/HostAudio.h"

namespace embed {

void HostAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (ended()) return;
    SilentAudio::playBackgroundMusic(path, loop);
    if (host_.playMusic) host_.playMusic(path, loop);
}

void HostAudio::stopBackgroundMusic() {
    SilentAudio::stopBackgroundMusic();
    if (host_.stopMusic) host_.stopMusic();
}

void HostAudio::pauseBackgroundMusic() {
    SilentAudio::pauseBackgroundMusic();
    if (host_.pauseMusic) host_.pauseMusic();
}

void HostAudio::resumeBackgroundMusic() {
    SilentAudio::resumeBackgroundMusic();
    if (host_.resumeMusic) host_.resumeMusic();
}

int32_t HostAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
    if (ended()) return -1;
    // Only one of the two plays an effect, so the id the game gets belongs to the player that made
    // it.
    if (host_.playEffect) return host_.playEffect(path, loop, pitch, pan, gain);
    return SilentAudio::playEffect(path, loop, pitch, pan, gain);
}

void HostAudio::pauseAllEffects() {
    SilentAudio::pauseAllEffects();
    if (host_.pauseAllEffects) host_.pauseAllEffects();
}

void HostAudio::resumeAllEffects() {
    SilentAudio::resumeAllEffects();
    if (host_.resumeAllEffects) host_.resumeAllEffects();
}

void HostAudio::stopAllEffects() {
    SilentAudio::stopAllEffects();
    if (host_.stopAllEffects) host_.stopAllEffects();
}

void HostAudio::end() {
    if (ended()) return;
    // The host's sound stops with the game.
    if (isBackgroundMusicPlaying() && host_.stopMusic) host_.stopMusic();
    if (host_.stopAllEffects) host_.stopAllEffects();
    // Comes last, because the music check above asks about the state from before the end.
    SilentAudio::end();
}

}  // namespace embed
