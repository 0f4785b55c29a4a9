#pragma once
// The engine's simple audio player: one background-music channel and any number of short sound
// effects, each playing effect known by an id. Paths are resource names with their extension
// ("sfx/touch.ogg"). The game reaches the player through Audio::player(); backends install theirs
// (the desktop one plays sound; SilentAudio, the default, keeps only the player's state;
// HeadlessAudio, for tests, also records what was asked).
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;

    // Music: starting a new piece replaces the one playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Stops the music; the loaded piece stays loaded.
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while a piece plays (a paused piece counts as playing, as on the phone).
    virtual bool isBackgroundMusicPlaying() const = 0;

    // Effects: play answers the effect's id, or -1 when nothing plays.
    virtual int32_t playEffect(const std::string& path, bool loop, float pitch, float pan,
                               float gain) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;

    // Shuts the player down: everything stops and later calls play nothing.
    virtual void end() = 0;
};

class Audio {
  public:
    // Installs the player; nullptr puts back a fresh SilentAudio.
    static void setPlayer(std::shared_ptr<AudioPlayer> player);
    static AudioPlayer& player();
};

}  // namespace engine
