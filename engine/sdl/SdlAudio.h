#pragma once
// The desktop audio player over SDL_mixer: Ogg (or WAV) music on the mixer's music channel and
// short effects on a pool of mixing channels, each playing effect known by an id. Resource names
// are resolved under the resource root.
//
// createSdlAudio() opens the audio device; when no device opens (a machine without a sound card,
// a CI run) it answers a silent player that keeps the same state, so the game behaves the same.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public AudioPlayer {
  public:
    // Opens the mixer; nullptr (and a log line) when the device cannot be opened.
    static std::shared_ptr<SdlAudio> open();
    ~SdlAudio() override;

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
    void end() override;

    // True while the effect with that id still sounds (tests).
    bool isEffectPlaying(int32_t id) const;

    static constexpr int CHANNEL_COUNT = 16;

  private:
    SdlAudio() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    void freeMusic();

    bool ended_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    // The effect id each mixing channel last played; ids only grow, so a stale id never matches.
    std::vector<int32_t> channelIds_ = std::vector<int32_t>(CHANNEL_COUNT, -1);
    int32_t nextId_ = 1;
};

// The player the desktop host installs: SDL_mixer when a device opens, otherwise silence.
std::shared_ptr<AudioPlayer> createSdlAudio();

}  // namespace engine
