#pragma once
// The silent player (SilentAudio.h) that also records every call, in order, for tests to look
// at. The record grows with every call: nothing but a test installs this player.
#include <string>
#include <vector>

#include "engine/SilentAudio.h"

namespace engine {

class HeadlessAudio : public SilentAudio {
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

  private:
    std::vector<Call> calls_;
};

}  // namespace engine
