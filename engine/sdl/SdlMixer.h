#pragma once
// The game's sound over SDL_mixer, by file: Ogg (or WAV) music on the mixer's music channel and
// short effects on a pool of mixing channels, each playing effect known by an id. The sound
// functions of the desktop host that embeds the game library (desktop/window/HostSound.h)
// resolve resource names under the content folder and hand the files here.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixer {
  public:
    // Opens the audio device; nullptr (and a log line) when it cannot be opened (no sound card).
    static std::unique_ptr<SdlMixer> open();
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // `name` is what the log calls the file (its resource name). Playing the piece that is
    // loaded again starts it again without reading it anew.
    void playMusic(const std::filesystem::path& file, const std::string& name, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // A paused piece still counts as playing; a one-shot piece that ran out does not.
    bool isMusicPlaying() const;

    // The effect's id (ids only grow), or -1 when nothing plays. The mixer cannot change pitch:
    // effects play at their recorded pitch. pan -1 is full left, 1 full right; gain 0 to 1.
    int32_t playEffect(const std::filesystem::path& file, const std::string& name, bool loop,
                       float pan, float gain);
    // Reads an effect ahead of its first play.
    void preloadEffect(const std::filesystem::path& file, const std::string& name);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // True while the effect with that id still sounds (tests).
    bool isEffectPlaying(int32_t id) const;

    static constexpr int CHANNEL_COUNT = 16;

  private:
    SdlMixer() = default;
    Mix_Chunk* chunkFor(const std::filesystem::path& file, const std::string& name);
    void freeMusic();

    Mix_Music* music_ = nullptr;
    std::filesystem::path musicFile_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    std::map<std::filesystem::path, Mix_Chunk*> chunks_;
    // The effect id each mixing channel last played; ids only grow, so a stale id never matches.
    std::vector<int32_t> channelIds_ = std::vector<int32_t>(CHANNEL_COUNT, -1);
    int32_t nextId_ = 1;
};

}  // namespace engine
