#pragma once
// The embedded game's audio player: the engine's silent player, which keeps the state the game
// asks about (what music plays, whether it or the effects are paused) and nothing else, with
// every request also handed to the host's sound functions, any of which may be missing.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/SilentAudio.h"

namespace embed {

struct AudioFunctions {
    std::function<void(const std::string& path, bool loop)> playMusic;
    std::function<void()> stopMusic;
    std::function<void()> pauseMusic;
    std::function<void()> resumeMusic;
    std::function<int32_t(const std::string& path, bool loop, float pitch, float pan, float gain)>
        playEffect;
    std::function<void()> pauseAllEffects;
    std::function<void()> resumeAllEffects;
    std::function<void()> stopAllEffects;
};

class HostAudio : public engine::SilentAudio {
  public:
    explicit HostAudio(AudioFunctions functions = {}) : host_(std::move(functions)) {}

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    // The host's id for the effect; without a host function the silent player's.
    int32_t playEffect(const std::string& path, bool loop, float pitch, float pan,
                       float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void end() override;

  private:
    AudioFunctions host_;
};

}  // namespace embed
