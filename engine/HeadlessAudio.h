#pragma once
// An audio player that makes no sound and records every call, in order, for tests and headless
// runs. It keeps the same state a real player would (what music plays, whether it is paused,
// which effects are alive), so the game's checks of that state behave as on a device.
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

class HeadlessAudio : public AudioPlayer {
  public:
    struct Call {
        std::string op;    // "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "playEffect",
                           // "preloadEffect", "pauseEffects", "resumeEffects", "stopEffects", "end"
        std::string path;  // the file, for plays and preloads
        bool loop = false;
        int32_t id = -1;  // the effect id answered
        bool operator==(const Call&) const = default;
    };

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }

    int32_t playEffect(const std::string& path, bool loop, float pitch, float pan,
                       float gain) override;
    void preloadEffect(const std::string& path) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void end() override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The calls of one kind, e.g. every "playEffect".
    std::vector<Call> callsOf(const std::string& op) const;

    const std::string& music() const { return music_; }
    bool musicPaused() const { return musicPaused_; }
    bool effectsPaused() const { return effectsPaused_; }
    // Looped effects stay alive until stopped; one-shot effects are not tracked.
    const std::set<int32_t>& loopingEffects() const { return looping_; }
    bool ended() const { return ended_; }

  private:
    std::vector<Call> calls_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    bool ended_ = false;
    int32_t nextId_ = 1;
    std::set<int32_t> looping_;
};

}  // namespace engine
