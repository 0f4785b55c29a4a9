#pragma once
// An audio player that makes no sound. It keeps the state a real player would (what music plays,
// whether it is paused, which effects are alive), so the game's checks of that state behave as on
// a device, and it keeps nothing else: it is the engine's default player and the one of headless
// runs and machines without a sound card, which may run for as long as the game does.
// HeadlessAudio adds a record of every call for tests.
#include <set>
#include <string>

#include "engine/Audio.h"

namespace engine {

class SilentAudio : public AudioPlayer {
  public:
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }

    int32_t playEffect(const std::string& path, bool loop, float pitch, float pan,
                       float gain) override;
    void preloadEffect(const std::string&) override {}
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void end() override;

    const std::string& music() const { return music_; }
    bool musicPaused() const { return musicPaused_; }
    bool effectsPaused() const { return effectsPaused_; }
    // Looped effects stay alive until stopped; one-shot effects are not tracked.
    const std::set<int32_t>& loopingEffects() const { return looping_; }
    bool ended() const { return ended_; }

  private:
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    bool ended_ = false;
    int32_t nextId_ = 1;
    std::set<int32_t> looping_;
};

}  // namespace engine
