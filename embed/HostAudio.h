#pragma once
// The embedded game's audio player: keeps the state the game asks about (what music plays,
// whether it or the effects are paused) and hands every request to the host's sound functions,
// any of which may be missing. Nothing is recorded, so a game that runs for hours holds no more
// than one that just started.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Audio.h"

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

class HostAudio : public engine::AudioPlayer {
  public:
    explicit HostAudio(AudioFunctions functions = {}) : host_(std::move(functions)) {}

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    // Without a host function the effect is "played" silently under a fresh id.
    int32_t playEffect(const std::string& path, bool loop, float pitch, float pan,
                       float gain) override;
    void preloadEffect(const std::string&) override {}
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void end() override;

    bool musicPaused() const { return musicPaused_; }
    bool effectsPaused() const { return effectsPaused_; }

  private:
    AudioFunctions host_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    bool ended_ = false;
    int32_t nextId_ = 1;
};

}  // namespace embed
