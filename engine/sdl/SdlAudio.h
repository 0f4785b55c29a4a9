#pragma once
// The engine's audio player on the desktop: resource names resolved under the resource root and
// played through SDL_mixer (SdlMixer.h).
//
// createSdlAudio() opens the audio device; when no device opens (a machine without a sound card,
// a CI run) it answers a silent player that keeps the same state, so the game behaves the same.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/sdl/SdlMixer.h"

namespace engine {

class SdlAudio : public AudioPlayer {
  public:
    // Opens the mixer; nullptr (and a log line) when the device cannot be opened.
    static std::shared_ptr<SdlAudio> open();

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    int32_t playEffect(const std::string& path, bool loop, float pitch, float pan,
                       float gain) override;
    void preloadEffect(const std::string& path) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    // Closes the device; every later call does nothing.
    void end() override;

    // True while the effect with that id still sounds (tests).
    bool isEffectPlaying(int32_t id) const;

  private:
    explicit SdlAudio(std::unique_ptr<SdlMixer> mixer) : mixer_(std::move(mixer)) {}

    std::unique_ptr<SdlMixer> mixer_;  // null once ended
};

// The player the desktop host installs: SDL_mixer when a device opens, otherwise silence.
std::shared_ptr<AudioPlayer> createSdlAudio();

}  // namespace engine
